#pragma once
// InHouseCrossPromotionAndroid: the cross-promotion provider that drives the publisher's Java ads
// plugin through the engine's Java bridge (hole::Services::Java()): static calls on the plugin
// class named by the build setting "ads_plugin_java_class" (simple name InHouseAdsPlugin), each on a
// fresh class handle. The plugin's end and close texts come back as the provider callbacks.
//
// Failures of the plugin calls in the start routine are dropped (the provider still counts as
// ready); those of every other call (activation, show, set-up) reach the caller as hole::JavaError.
// Log lines never carry the secret key. Main thread only.

#include <string>

#include "crosspromotion/InHouseCrossPromotionProvider.h"
#include "platform/core/Ref.h"
#include "platform/services/JavaBridge.h"

namespace Tandrel::CrossPromotion {

class InHouseCrossPromotionHelper;

class InHouseCrossPromotionAndroid : public InHouseCrossPromotionProvider {
public:
    static inline const std::string NAME = "CrossPromotion";
    // The plugin's fully qualified Java class, from the build settings.
    const std::string PackageClassName;

    // True once the start routine has run its first step.
    bool initialized = false;
    // The plugin class handle last made by the start routine or a show request.
    hole::JavaClass javaClass;

    // `controller` supplies the advertising id and the secret key.
    explicit InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& controller);

    // --- Provider operations ---------------------------------------------------------------
    std::string Name() override;
    // Logs the text without its key, then calls "ActiveVorlix" with the whole text.
    void ActiveVorlix(std::string param) override;
    // The start routine: "SetAdsId", "InitialAds", then ready; waits a second before it ends.
    hole::Routine Initialize() override;
    void OnApplicationPaused(bool isPaused) override;
    void OnEnabled() override;
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowBanner() override;
    bool IsInterstitialReady() override;
    bool IsRewardVideoReady() override;

    // --- Set-up calls (no caller in the game) ----------------------------------------------
    void SetCurrentBundleId();
    void SetCurrentAppName();
    void SetCurrentVersion();
    // Makes the "SetCurrentBundleId" call; the plugin's own logging is switched by the isShowLog
    // field of the activation text instead.
    void ActiveLog(bool isShow);

    // --- Events from the plugin ------------------------------------------------------------
    // Logs the text and raises the callback of an end or close text; other texts are only logged.
    void LogEvent(std::string eventData);
    void OnRewardVideoEndedJni();
    void OnRewardVideoClosedJni();
    void OnIntertitialEndJni();
    void OnIntertitialClosedJni();

private:
    // A fresh handle to the plugin class.
    hole::JavaClass PluginClass();

    hole::Ref<InHouseCrossPromotionHelper> controller_;
};

}  // namespace Tandrel::CrossPromotion
