/*
 * Passes ad requests to a Java plugin and turns the plugin's text events into provider callbacks.
 * The start routine sends the advertising id and key, then sets the flag that both readiness
 * queries return. Show requests look the plugin class up again and call it without testing that
 * flag. Events travel the other way: LogEvent matches the text and calls the handler that invokes
 * the matching callback.
 */
#include "crosspromotion/InHouseCrossPromotionAndroid.h"

#include "crosspromotion/ActivationParams.h"
#include "crosspromotion/InHouseCrossPromotionHelper.h"
#include "crosspromotion/InHouseEventCallback.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace Tandrel::CrossPromotion {

// The class name is read from the settings once, here; later changes to the setting do not reach
// this object.
InHouseCrossPromotionAndroid::InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& controller)
    : PackageClassName(hole::Services::Settings().Text("ads_plugin_java_class")), controller_(&controller) {}

hole::JavaClass InHouseCrossPromotionAndroid::PluginClass() {
    return hole::Services::Java().FindClass(PackageClassName);
}

std::string InHouseCrossPromotionAndroid::Name() {
    return NAME;
}

void InHouseCrossPromotionAndroid::ActiveVorlix(std::string param) {
    // Only the log gets the shortened text. The plugin call below needs the key, so it takes param
    // unchanged, and its integer result is dropped.
    hole::Log::Message("[CrossPromotion: ] active vorlix  " + ActivationParams::WithoutSecretKey(param));
    hole::Services::Java().CallStaticInt(PluginClass(), "ActiveVorlix", {param});
}

hole::Routine InHouseCrossPromotionAndroid::Initialize() {
    hole::Log::Message("[CrossPromotion: ] Init 0 ");
    // No co_await stands between this and the line that sets the flag to true, so the routine's
    // first step always carries it through to ready.
    initialized = false;
    try {
        hole::Log::Message("[CrossPromotion: ] Init ");
        InHouseCrossPromotionHelper* controller = controller_.get();
        // If the controller reference is empty, the plugin is still called, with empty strings for
        // the id and the key.
        const std::string adsId = controller ? controller->GetAdsId() : std::string();
        const std::string secretKey = controller ? controller->GetSecretKey() : std::string();
        // The lookup sits inside the try block, so a failed one skips both calls below and
        // javaClass keeps its earlier value.
        javaClass = PluginClass();
        hole::JavaBridge& java = hole::Services::Java();
        // The id goes first; if this call throws, "InitialAds" is not made.
        java.CallStatic(javaClass, "SetAdsId", {adsId});
        java.CallStatic(javaClass, "InitialAds", {secretKey});
    } catch (...) {
        // A plugin that is missing or fails to start is not fatal: the provider counts as ready
        // and the show requests report what goes wrong.
    }
    // Placed after the catch so that it runs whether or not the plugin started.
    OnEnabled();
    initialized = true;
    // The flag is already true during this second; the wait only delays whoever waits for the
    // routine to finish.
    co_await hole::WaitForSeconds{1.0f};
}

void InHouseCrossPromotionAndroid::OnApplicationPaused(bool /*isPaused*/) {}

void InHouseCrossPromotionAndroid::OnEnabled() {}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
    hole::Log::Message("[CrossPromotion: ] show intertitial ads ");
    // Renewing the handle for each request means a show still finds the plugin class when the
    // start routine's lookup failed. An error here goes up to the caller.
    javaClass = PluginClass();
    hole::Services::Java().CallStatic(javaClass, "ShowIntertitialAds", {});
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
    hole::Log::Message("[CrossPromotion: ] show reward video ads ");
    javaClass = PluginClass();
    hole::Services::Java().CallStatic(javaClass, "ShowRewardAds", {});
}

void InHouseCrossPromotionAndroid::ShowBanner() {
    hole::Log::Message("[CrossPromotion: ] show banner ads ");
    javaClass = PluginClass();
    hole::Services::Java().CallStatic(javaClass, "ShowBannerAds", {});
}

// Tells only that the start routine has run; the plugin is not asked whether an advert is loaded,
// so true is no promise that one will show.
bool InHouseCrossPromotionAndroid::IsInterstitialReady() {
    return initialized;
}

bool InHouseCrossPromotionAndroid::IsRewardVideoReady() {
    return initialized;
}

void InHouseCrossPromotionAndroid::SetCurrentBundleId() {
    // The identifier is sent with a separator at its end, as in "com.app;", while the name and
    // version calls below send the bare text.
    hole::Services::Java().CallStatic(PluginClass(), "SetCurrentBundleId",
                                      {std::string(hole::Application::identifier()) + ";"});
}

void InHouseCrossPromotionAndroid::SetCurrentAppName() {
    hole::Services::Java().CallStatic(PluginClass(), "SetCurrentAppName",
                                      {std::string(hole::Application::productName())});
}

void InHouseCrossPromotionAndroid::SetCurrentVersion() {
    hole::Services::Java().CallStatic(PluginClass(), "SetCurrentVersion",
                                      {std::string(hole::Application::version())});
}

void InHouseCrossPromotionAndroid::ActiveLog(bool /*isShow*/) {
    SetCurrentBundleId();
}

void InHouseCrossPromotionAndroid::LogEvent(std::string eventData) {
    hole::Log::Message("[CrossPromotion: ] callback from Android " + eventData);
    // The whole text has to match, including case: an event with anything added to it raises no
    // callback.
    if (eventData == InHouseEventCallback::videoads_end) OnRewardVideoEndedJni();
    if (eventData == InHouseEventCallback::videoads_close) OnRewardVideoClosedJni();
    if (eventData == InHouseEventCallback::fullads_end) OnIntertitialEndJni();
    if (eventData == InHouseEventCallback::fullads_close) OnIntertitialClosedJni();
}

void InHouseCrossPromotionAndroid::OnRewardVideoEndedJni() {
    hole::Log::Message("[CrossPromotion: ] vorlix OnRewardVideoEnded ");
    // The end and the close of an advert are separate callbacks, and neither handler checks that
    // the other came first.
    OnRewardedVideoAdEnded.Invoke();
}

void InHouseCrossPromotionAndroid::OnRewardVideoClosedJni() {
    hole::Log::Message("[CrossPromotion: ] vorlix OnRewardVideoClosed ");
    OnRewardVideoClosed.Invoke();
}

void InHouseCrossPromotionAndroid::OnIntertitialEndJni() {
    hole::Log::Message("[CrossPromotion: ] vorlix OnIntertitialEnd ");
    OnInterstitialEnd.Invoke();
}

void InHouseCrossPromotionAndroid::OnIntertitialClosedJni() {
    hole::Log::Message("[CrossPromotion: ] vorlix OnIntertitialClosed ");
    OnInterstitialClosed.Invoke();
}

}  // namespace Tandrel::CrossPromotion
