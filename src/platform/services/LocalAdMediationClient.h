#pragma once
// The embedded ad-mediation client: an interstitial is an overlay that the renderer draws while
// IsShowingInterstitial() is true.
//
// States: Empty → (LoadInterstitial) Loading → after `loadTime` seconds of Pump: Ready (event
// Ready) or, when the client is not initialised, has no "interstitial" ad unit or the build setting
// "ad_load_fails" is set, Empty (event LoadFailed). ShowInterstitial while Ready → Showing at once
// (events Opened then ShowSucceeded at the next Pump, an "impression" row in the event store under
// client "ad_mediation" named after the placement); it closes after `showDuration` seconds of Pump
// or on CloseInterstitial() → Empty (event Closed): a new load is needed for the next show.
// ShowInterstitial in any other state raises ShowFailed and logs a warning naming the placement and
// the reason. A LoadInterstitial while an interstitial is showing is kept and starts as the showing
// one closes (Closed → Loading), so a game that preloads the next ad while one is up gets it. While
// the application is paused, the timers stand still. Events are queued by the calls and raised in
// order by Pump.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdMediationClient.h"
#include "platform/services/EventStore.h"

namespace hole {

struct AdMediationOptions {
    std::shared_ptr<EventStore> store;
    double loadTime = 0.5;
    double showDuration = 3.0;
    bool loadFails = false;
};

class LocalAdMediationClient : public AdMediationClient {
public:
    enum class InterstitialState { Empty, Loading, Ready, Showing };

    explicit LocalAdMediationClient(AdMediationOptions options);

    void Init(std::string_view appKey, const std::vector<std::string>& adUnits) override;
    void OnApplicationPause(bool isPaused) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return state_ == InterstitialState::Ready; }
    void ShowInterstitial(std::string_view placement) override;
    bool IsShowingInterstitial() const override { return state_ == InterstitialState::Showing; }
    // Whether the application told it that it is paused.
    bool IsPaused() const { return paused_; }

    // --- Embedded only ---------------------------------------------------------------------
    // Advances the load and show timers by `dt` seconds and raises the queued events.
    void Pump(float dt);
    // Closes a showing interstitial now (the player tapped its close button).
    void CloseInterstitial();
    InterstitialState State() const { return state_; }
    bool IsInitialized() const { return initialized_; }
    const std::string& ShowingPlacement() const { return placement_; }

    static constexpr const char* ClientName = "ad_mediation";
    // Error codes of the load and show failures.
    static constexpr int ErrorNotInitialized = 508;
    static constexpr int ErrorNoAdUnit = 510;
    static constexpr int ErrorNoFill = 509;
    static constexpr int ErrorShowing = 1036;
    static constexpr int ErrorNotReady = 1037;

private:
    void FailLoad(int code, std::string description);
    void Queue(std::function<void()> raise) { pending_.push_back(std::move(raise)); }
    void RaisePending();

    AdMediationOptions options_;
    bool initialized_ = false;
    std::string appKey_;  // what the first Init was given, to tell a routine repeat from a clash
    std::vector<std::string> adUnits_;
    bool hasInterstitialUnit_ = false;
    bool paused_ = false;
    bool loadAfterClose_ = false;  // a load asked for while an interstitial was showing
    InterstitialState state_ = InterstitialState::Empty;
    double timer_ = 0.0;
    std::string placement_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace hole
