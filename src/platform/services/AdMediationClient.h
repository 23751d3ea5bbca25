#pragma once
// The ad-mediation client: initialisation with an app key and ad units, interstitial loading and
// showing, and the interstitial events.
//
// Main thread only. Events are raised on the main thread; the embedded implementation
// (LocalAdMediationClient) raises them from its Pump, called once a frame by Services::Pump, so a
// listener never runs inside the call that caused it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace hole {

struct AdError {
    int Code = 0;
    std::string Description;
};

class AdMediationClient {
public:
    virtual ~AdMediationClient() = default;

    // --- Set-up ----------------------------------------------------------------------------
    // Starts the client with the platform's app key and the ad units to serve (e.g. "interstitial").
    virtual void Init(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;
    // The application was paused or resumed.
    virtual void OnApplicationPause(bool isPaused) = 0;

    // --- Interstitials ---------------------------------------------------------------------
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows the loaded interstitial for `placement`; without one, ShowFailed is raised.
    virtual void ShowInterstitial(std::string_view placement) = 0;
    // True while an interstitial covers the screen (the renderer draws its overlay then).
    virtual bool IsShowingInterstitial() const = 0;

    // --- Events (main thread) --------------------------------------------------------------
    Event<> InterstitialAdReady;
    Event<const AdError&> InterstitialAdLoadFailed;
    Event<> InterstitialAdOpened;
    Event<> InterstitialAdShowSucceeded;
    Event<const AdError&> InterstitialAdShowFailed;
    Event<> InterstitialAdClosed;
};

}  // namespace hole
