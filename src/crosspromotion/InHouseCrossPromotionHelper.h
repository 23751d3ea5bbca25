#pragma once
// InHouseCrossPromotionHelper: the one component through which game code reaches the publisher's
// in-house ads plugin. It keeps the providers by name (in this build one, the Java plugin's, under
// "Crosspromotion"), activates them with a text describing the app and the device once the
// advertising identifier is known, routes the plugin's event texts to one-shot completions, and
// forwards show requests to the first provider.
//
// The start-up scene holds its object, which survives scene loads (with a GlobalData in front, so
// a scene loaded again adds no second one). The plugin reaches LogEvent through the Java bridge as
// a message "LogEvent" to the receiver named after this object; a second controller never takes
// that receiver over, it removes itself. Keys left empty in the scene come from the build settings
// ("cross_promotion_secret_key_android", "cross_promotion_secret_key_ios") and never reach a log
// line.
//
// A show request made while no provider is there (before Initialize(), or with "Crosspromotion"
// missing from adsProviders) completes at once with false, after one warning line.
//
// Main thread only: the identifier answer, the plugin's texts, the pause notice and the routines
// all arrive there.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crosspromotion/InHouseCrossPromotionProvider.h"
#include "services/SingletonMono.h"

namespace hole {
template <class T>
class TypeBuilder;
}

namespace Tandrel::CrossPromotion {

class InHouseCrossPromotionHelper : public Tandrel::Utils::SingletonMono<InHouseCrossPromotionHelper> {
public:
    // --- Stored with the scene -------------------------------------------------------------
    // Passed to the plugin in the activation text (the plugin's own logging).
    bool isShowLog = true;
    // The app's keys with the plugin; empty in the scene means the build setting.
    std::string iosSecretKey;
    std::string androidSecretKey;
    // The providers wanted, in order.
    std::vector<std::string> adsProviders{"Crosspromotion"};

    // --- State -----------------------------------------------------------------------------
    bool initialized = false;
    std::string advertisingId;
    std::map<std::string, std::shared_ptr<InHouseCrossPromotionProvider>> adsProvidersMap;
    std::vector<std::shared_ptr<InHouseCrossPromotionProvider>> interstitialProviders;

    // --- Listeners and pending completions -------------------------------------------------
    std::function<void()> OnIntertitialInitEvent;
    std::function<void()> OnIntertitialEndEvent;  // never invoked here
    std::function<void(bool)> OnIntertitialClosedEvent;
    std::function<void()> OnRewardVideoInitEvent;
    std::function<void()> OnRewardVideoEndedEvent;  // never invoked here
    std::function<void(bool)> OnRewardVideoClosedEvent;
    std::function<void()> OnBannerEndedEvent;       // never invoked here
    std::function<void(bool)> OnBannerClosedEvent;  // stored by the banner request only

    // --- Offer to game code ----------------------------------------------------------------
    // Builds the provider set, then asks for the advertising identifier and activates on a
    // non-empty answer. May be called again: it then activates (and subscribes) once more.
    void Initialize();
    // Store `onComplete` as the pending completion of their kind (replacing the one before) and
    // ask the first provider to show.
    void ShowIntertitialAds(std::function<void(bool)> onComplete);
    void ShowRewardVideoAds(std::function<void(bool)> onComplete);
    void ShowRewardBannerAds(std::function<void(bool)> onComplete);
    // The plugin's event texts.
    void LogEvent(std::string eventData);
    std::string GetAdsId();
    // iosSecretKey on iOS, androidSecretKey everywhere else.
    std::string GetSecretKey();
    // The provider registered under `name` ("Crosspromotion"), or nullptr.
    InHouseCrossPromotionProvider* GetAdsProvider(const std::string& name);
    // That provider's IsInterstitialReady(), false when there is none.
    bool IsAdsProviderInitialized(const std::string& adsProviderName);

    // --- Steps (public for tests and scene wiring) -----------------------------------------
    // Builds the provider set once.
    void ActiveCPro();
    // Subscribes the handlers to every provider and starts their routines.
    void ActiveEventAction();

    // --- Handlers attached to the provider callbacks ---------------------------------------
    void OnInitIntertitialAds();
    void OnInterstitialRequest();
    void OnInterstitialRequestFailed();
    void OnInterstitialRequestSuccess();
    void OnInterstitialShowSuccess();
    void OnInterstitialClosed();
    void OnInterstitialEnd();
    void OnInterstitialClicked();
    void OnInitRewardAds();
    void OnRewardVideoRequest();
    void OnRewardVideoShowSuccess();
    void OnRewardVideoClosed();
    void OnRewardedVideoAdsRequestSuccess();
    void OnRewardedVideoAdEnded();
    void OnRewardedVideoAdRequestFailed();
    void OnRewardedVideoAdClicked();
    void OnInterstitialError(std::string msg);
    void OnRewardVideoError(std::string msg);
    void OnInitFail();

    // --- Engine hooks ----------------------------------------------------------------------
    // Takes the bridge's receiver and the build's keys, or removes itself when another
    // controller is already running.
    void Awake() override;
    // Marks its object to survive scene loads.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;

    static void Reflect(hole::TypeBuilder<InHouseCrossPromotionHelper>& t);

private:
    // The answer to the identifier request.
    void Activate(std::string id);
    // The first provider, or nullptr after the warning that none is there.
    InHouseCrossPromotionProvider* FirstProvider();

    bool receiving_ = false;  // this controller holds the bridge's receiver
};

}  // namespace Tandrel::CrossPromotion
