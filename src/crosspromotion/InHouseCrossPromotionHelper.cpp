/*
 * Starts the in-house ads plugin and reports the results of show requests through one-shot
 * completions. Initialize builds the provider set and asks for the advertising identifier; a
 * non-empty answer leads through Activate, which hands over the parameter text, to
 * ActiveEventAction, which attaches the handlers and starts the routines. Results come back on two
 * paths, the provider callbacks and the texts given to LogEvent, and both work on the same
 * completion slots. An interstitial or reward request fills its slot, and the first closing,
 * ending or error report of that kind empties it. Awake has to run before activation, because it
 * settles the keys that Activate reads.
 */
#include "crosspromotion/InHouseCrossPromotionHelper.h"

#include <algorithm>

#include "crosspromotion/ActivationParams.h"
#include "crosspromotion/IPManager.h"
#include "crosspromotion/InHouseCrossPromotionAndroid.h"
#include "crosspromotion/InHouseEventCallback.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SystemInfo.h"
#include "platform/services/Services.h"
#include "services/BuildKey.h"

namespace Tandrel::CrossPromotion {
namespace {

// The controller's key for the Java plugin's provider (that provider calls itself "CrossPromotion").
const std::string kCrosspromotion = "Crosspromotion";

// Takes a pending one-shot completion out of its slot before calling it, so a completion that makes
// the next request keeps that request's completion.
void Complete(std::function<void(bool)>& slot, bool result) {
    // An empty slot means that no request is waiting, so a repeated report does nothing.
    if (!slot) return;
    std::function<void(bool)> pending = std::move(slot);
    // The standard leaves a moved-from std::function in an unspecified state; without this line
    // the check above could still see a completion that has already been taken.
    slot = nullptr;
    pending(result);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// ActiveCPro goes first because Activate passes its text to the first entry of
// interstitialProviders, which must be filled before the identifier arrives.
void InHouseCrossPromotionHelper::Initialize() {
    ActiveCPro();
    // The answer may come after this component is destroyed, so the callback holds a Ref and
    // checks it instead of capturing a bare `this`.
    hole::Ref<InHouseCrossPromotionHelper> self(this);
    hole::Application::RequestAdvertisingIdentifierAsync(
        [self](std::string id, bool /*trackingEnabled*/, std::string /*error*/) {
            if (InHouseCrossPromotionHelper* helper = self.get()) helper->Activate(std::move(id));
        });
}

void InHouseCrossPromotionHelper::ActiveCPro() {
    if (initialized) return;
    initialized = true;
    // A map that already has entries is left alone, and interstitialProviders is then not filled
    // from it either.
    if (!adsProvidersMap.empty()) return;
    if (std::find(adsProviders.begin(), adsProviders.end(), kCrosspromotion) != adsProviders.end())
        adsProvidersMap[kCrosspromotion] = std::make_shared<InHouseCrossPromotionAndroid>(*this);
    // The list follows the order of adsProviders and skips names without a provider: {"Other",
    // "Crosspromotion"} gives one entry. Map and list share ownership, so a name listed twice adds
    // the same provider twice.
    for (const std::string& name : adsProviders) {
        if (const auto it = adsProvidersMap.find(name); it != adsProvidersMap.end())
            interstitialProviders.push_back(it->second);
    }
}

// Collects the facts about app and device, hands them to the first provider as one text and then
// subscribes. Leaving early at any step means that no handler is attached and no routine is
// started.
void InHouseCrossPromotionHelper::Activate(std::string id) {
    advertisingId = std::move(id);
    // The identifier is stored before this check, so after an empty answer GetAdsId returns an
    // empty string.
    if (advertisingId.empty()) return;
    ActivationParams facts;
    facts.advertisingId = advertisingId;
    facts.packageIdentifier = hole::Application::identifier();
    facts.version = hole::Application::version();
    facts.productName = hole::Application::productName();
    facts.secretKey = GetSecretKey();
    facts.isShowLog = isShowLog;
    facts.deviceModel = hole::SystemInfo::deviceModel();
    facts.deviceName = hole::SystemInfo::deviceName();
    facts.deviceType = hole::SystemInfo::DeviceTypeName(hole::SystemInfo::deviceType());
    facts.operatingSystem = hole::SystemInfo::operatingSystem();
    facts.systemLanguage = hole::SystemInfo::systemLanguage();
    // Throws without an IPv4 address: activation stops here and the answer's caller logs it.
    facts.ipv4Address = IPManager::GetLocalIPAddress();
    const std::string params = facts.ToString();
    // `params` carries the secret key, so only the copy without it may be logged.
    hole::Log::Message("[CrossPromotion: ] params 2 " + ActivationParams::WithoutSecretKey(params));
    // Without a provider there is nobody to activate (adsProviders without "Crosspromotion").
    if (!interstitialProviders.empty()) interstitialProviders.front()->ActiveVorlix(params);
    // Runs after ActiveVorlix, so the parameters are handed over before the provider's own
    // Initialize routine is started.
    ActiveEventAction();
}

// Goes through the map, not interstitialProviders, so a provider is visited once per call even if
// adsProviders names it twice. A further call attaches every handler again.
void InHouseCrossPromotionHelper::ActiveEventAction() {
    using Self = InHouseCrossPromotionHelper;
    for (const auto& [name, provider] : adsProvidersMap) {
        provider->OnInitIntertitialAds.Add(this, &Self::OnInitIntertitialAds);
        provider->OnInterstitialRequest.Add(this, &Self::OnInterstitialRequest);
        provider->OnInterstitialRequestFailed.Add(this, &Self::OnInterstitialRequestFailed);
        provider->OnInterstitialRequestSuccess.Add(this, &Self::OnInterstitialRequestSuccess);
        provider->OnInterstitialShowSuccess.Add(this, &Self::OnInterstitialShowSuccess);
        provider->OnInterstitialClosed.Add(this, &Self::OnInterstitialClosed);
        provider->OnInterstitialEnd.Add(this, &Self::OnInterstitialEnd);
        provider->OnInterstitialClicked.Add(this, &Self::OnInterstitialClicked);
        provider->OnInitRewardAds.Add(this, &Self::OnInitRewardAds);
        provider->OnRewardVideoRequest.Add(this, &Self::OnRewardVideoRequest);
        provider->OnRewardVideoShowSuccess.Add(this, &Self::OnRewardVideoShowSuccess);
        provider->OnRewardVideoClosed.Add(this, &Self::OnRewardVideoClosed);
        provider->OnRewardedVideoAdsRequestSuccess.Add(this, &Self::OnRewardedVideoAdsRequestSuccess);
        provider->OnRewardedVideoAdEnded.Add(this, &Self::OnRewardedVideoAdEnded);
        provider->OnRewardedVideoAdRequestFailed.Add(this, &Self::OnRewardedVideoAdRequestFailed);
        provider->OnRewardedVideoAdClicked.Add(this, &Self::OnRewardedVideoAdClicked);
        StartRoutine(provider->Initialize());
    }
}

// The pointer is borrowed; interstitialProviders and the map keep the provider alive.
InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::FirstProvider() {
    if (!interstitialProviders.empty()) return interstitialProviders.front().get();
    hole::Log::Warning(
        "[CrossPromotion: ] no ads provider to show with (Initialize() builds them); "
        "the request completes with false");
    return nullptr;
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(std::function<void(bool)> onComplete) {
    // Stored before the provider is asked, so a result reported from inside ShowInterstitial
    // already finds its completion. A completion still waiting here is dropped without being
    // called.
    OnIntertitialClosedEvent = std::move(onComplete);
    if (InHouseCrossPromotionProvider* provider = FirstProvider()) {
        provider->ShowInterstitial();
    } else {
        // Without a provider the completion runs before this method returns, so callers must be
        // ready for an immediate answer.
        Complete(OnIntertitialClosedEvent, false);
    }
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(std::function<void(bool)> onComplete) {
    // Has its own slot, so a reward video request does not disturb a waiting interstitial
    // completion.
    OnRewardVideoClosedEvent = std::move(onComplete);
    if (InHouseCrossPromotionProvider* provider = FirstProvider()) {
        provider->ShowRewardVideo();
    } else {
        Complete(OnRewardVideoClosedEvent, false);
    }
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(std::function<void(bool)> onComplete) {
    OnBannerClosedEvent = std::move(onComplete);
    if (InHouseCrossPromotionProvider* provider = FirstProvider()) {
        provider->ShowBanner();
    } else {
        Complete(OnBannerClosedEvent, false);
    }
}

// The tests are independent rather than an else chain. Most texts must match exactly, while the
// two error texts only have to occur somewhere: "fullads_error: no fill" reaches
// OnInterstitialError with the whole text. A text such as "fullads_show" matches no test and is
// ignored.
void InHouseCrossPromotionHelper::LogEvent(std::string eventData) {
    using Texts = InHouseEventCallback;
    if (eventData == Texts::Cpro_init_fail) OnInitFail();
    if (eventData == Texts::videoads_init && OnRewardVideoInitEvent) OnRewardVideoInitEvent();
    if (eventData == Texts::videoads_end) OnRewardedVideoAdEnded();
    if (eventData == Texts::videoads_close) OnRewardVideoClosed();
    if (Contains(eventData, Texts::videoads_error)) OnRewardVideoError(eventData);
    if (eventData == Texts::fullads_init && OnIntertitialInitEvent) OnIntertitialInitEvent();
    if (eventData == Texts::fullads_end) OnInterstitialEnd();
    if (eventData == Texts::fullads_close) OnInterstitialClosed();
    if (Contains(eventData, Texts::fullads_error)) OnInterstitialError(eventData);
}

std::string InHouseCrossPromotionHelper::GetAdsId() {
    return advertisingId;
}

std::string InHouseCrossPromotionHelper::GetSecretKey() {
    return hole::Application::platform() == hole::RuntimePlatform::IPhone ? iosSecretKey : androidSecretKey;
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(const std::string& name) {
    // Uses find because operator[] would insert an empty entry for an unknown name, and the loops
    // over the map dereference every entry.
    const auto it = adsProvidersMap.find(name);
    return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(const std::string& adsProviderName) {
    InHouseCrossPromotionProvider* provider = GetAdsProvider(adsProviderName);
    // Tells whether an interstitial is ready, not whether Initialize has run; the null check must
    // stay in front of the call.
    return provider && provider->IsInterstitialReady();
}

// The listener is not cleared, unlike a completion, so it runs again on each report; LogEvent also
// calls it directly for "fullads_init".
void InHouseCrossPromotionHelper::OnInitIntertitialAds() {
    if (OnIntertitialInitEvent) OnIntertitialInitEvent();
}
void InHouseCrossPromotionHelper::OnInterstitialRequest() {}
// Leaves the waiting completion untouched; once a provider has been asked, a false result comes
// from OnInterstitialError, which LogEvent calls.
void InHouseCrossPromotionHelper::OnInterstitialRequestFailed() {}
void InHouseCrossPromotionHelper::OnInterstitialRequestSuccess() {}
void InHouseCrossPromotionHelper::OnInterstitialShowSuccess() {}
void InHouseCrossPromotionHelper::OnInterstitialClosed() {
    Complete(OnIntertitialClosedEvent, true);
}
// End and close share one slot: the first to arrive completes the request with true, and the other
// does nothing while the slot is still empty.
void InHouseCrossPromotionHelper::OnInterstitialEnd() {
    Complete(OnIntertitialClosedEvent, true);
}
void InHouseCrossPromotionHelper::OnInterstitialClicked() {}
void InHouseCrossPromotionHelper::OnInitRewardAds() {
    if (OnRewardVideoInitEvent) OnRewardVideoInitEvent();
}
void InHouseCrossPromotionHelper::OnRewardVideoRequest() {}
void InHouseCrossPromotionHelper::OnRewardVideoShowSuccess() {}
void InHouseCrossPromotionHelper::OnRewardVideoClosed() {
    Complete(OnRewardVideoClosedEvent, true);
}
void InHouseCrossPromotionHelper::OnRewardedVideoAdsRequestSuccess() {}
// Pairs with OnRewardVideoClosed in the same way, so true means that the video ended or was
// closed, without telling which.
void InHouseCrossPromotionHelper::OnRewardedVideoAdEnded() {
    Complete(OnRewardVideoClosedEvent, true);
}
void InHouseCrossPromotionHelper::OnRewardedVideoAdRequestFailed() {}
void InHouseCrossPromotionHelper::OnRewardedVideoAdClicked() {}

void InHouseCrossPromotionHelper::OnInterstitialError(std::string msg) {
    // Checked before logging, so an error text that arrives with no request waiting leaves no log
    // line.
    if (!OnIntertitialClosedEvent) return;
    hole::Log::Error("ad request failed to load: " + msg);
    Complete(OnIntertitialClosedEvent, false);
}

void InHouseCrossPromotionHelper::OnRewardVideoError(std::string msg) {
    if (!OnRewardVideoClosedEvent) return;
    hole::Log::Error("ad request failed to load: " + msg);
    Complete(OnRewardVideoClosedEvent, false);
}

// LogEvent calls this for "Cpro_init_fail"; waiting completions are not touched.
void InHouseCrossPromotionHelper::OnInitFail() {}

void InHouseCrossPromotionHelper::Awake() {
    if (IsInstanceValid() && singleton.get() != this) {
        // The running controller keeps the plugin's receiver and its pending completions.
        hole::Log::Warning(
            "[CrossPromotion: ] another InHouseCrossPromotionHelper is already running; the one on \"" +
            gameObject().name() + "\" is removed");
        // Returns before the receiver is set, so receiving_ stays false and OnDestroy of this
        // duplicate leaves the bridge alone.
        hole::Destroy(this);
        return;
    }
    singleton = this;
    // Both keys are resolved whatever the platform; GetSecretKey picks between them later.
    iosSecretKey = Tandrel::Utils::BuildKey(iosSecretKey, "cross_promotion_secret_key_ios");
    androidSecretKey = Tandrel::Utils::BuildKey(androidSecretKey, "cross_promotion_secret_key_android");
    hole::Ref<InHouseCrossPromotionHelper> self(this);
    hole::Services::Java().SetCallbackReceiver(
        gameObject().name(), [self](std::string_view method, std::string_view message) {
            // The bridge keeps this callback, so the Ref is checked on each message in case the
            // component is gone.
            InHouseCrossPromotionHelper* helper = self.get();
            if (!helper) return;
            if (method == "LogEvent") {
                helper->LogEvent(std::string(message));
            } else {
                hole::Log::Warning("[CrossPromotion: ] the plugin called \"" + std::string(method) +
                                   "\", which is not a receiver of this object");
            }
        });
    receiving_ = true;
}

void InHouseCrossPromotionHelper::Start() {
    hole::DontDestroyOnLoad(&gameObject());
}

void InHouseCrossPromotionHelper::OnDestroy() {
    // The receiver is removed by object name. Without the flag, a duplicate on an object of the
    // same name would take away the running controller's receiver.
    if (receiving_) hole::Services::Java().RemoveCallbackReceiver(gameObject().name());
}

void InHouseCrossPromotionHelper::OnApplicationPause(bool isPaused) {
    // Before Initialize has built the providers the map is empty and the notice goes nowhere.
    for (const auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(isPaused);
}

// Registers the four scene-stored settings only; providers, identifier and completions are
// run-time state and stay out.
void InHouseCrossPromotionHelper::Reflect(hole::TypeBuilder<InHouseCrossPromotionHelper>& t) {
    t.Field("isShowLog", &InHouseCrossPromotionHelper::isShowLog)
        .Field("iosSecretKey", &InHouseCrossPromotionHelper::iosSecretKey)
        .Field("androidSecretKey", &InHouseCrossPromotionHelper::androidSecretKey)
        .Field("adsProviders", &InHouseCrossPromotionHelper::adsProviders);
}

}  // namespace Tandrel::CrossPromotion
