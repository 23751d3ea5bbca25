#pragma once
// InHouseCrossPromotionProvider: what the cross-promotion controller needs of one ads plugin. The
// controller hands it the activation parameter string, runs its start routine, forwards show
// requests and attaches its own handlers to the sixteen callbacks (which keep whatever listeners
// were there before).

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace Tandrel::CrossPromotion {

class InHouseCrossPromotionProvider {
public:
    virtual ~InHouseCrossPromotionProvider() = default;

    // --- Callbacks, raised by the provider -------------------------------------------------
    hole::Event<> OnInitIntertitialAds;
    hole::Event<> OnInterstitialRequest;
    hole::Event<> OnInterstitialRequestFailed;
    hole::Event<> OnInterstitialRequestSuccess;
    hole::Event<> OnInterstitialShowSuccess;
    hole::Event<> OnInterstitialClosed;
    hole::Event<> OnInterstitialEnd;
    hole::Event<> OnInterstitialClicked;
    hole::Event<> OnInitRewardAds;
    hole::Event<> OnRewardVideoRequest;
    hole::Event<> OnRewardVideoShowSuccess;
    hole::Event<> OnRewardVideoClosed;
    hole::Event<> OnRewardedVideoAdsRequestSuccess;
    hole::Event<> OnRewardedVideoAdEnded;
    hole::Event<> OnRewardedVideoAdRequestFailed;
    hole::Event<> OnRewardedVideoAdClicked;

    // --- Operations ------------------------------------------------------------------------
    virtual std::string Name() = 0;
    // Hands the activation parameter string to the plugin.
    virtual void ActiveVorlix(std::string parmas) = 0;
    // The start routine; the controller runs it as a timed routine on its own object.
    virtual hole::Routine Initialize() = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardVideoReady() = 0;
};

}  // namespace Tandrel::CrossPromotion
