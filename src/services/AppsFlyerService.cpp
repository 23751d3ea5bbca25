/*
 * Forwards start-up and event calls to the program's attribution client, adding a default
 * parameter when the caller gives none.
 */
#include "services/AppsFlyerService.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace Tandrel::Utils {

void AppsFlyerService::Init(const std::string& devKey, const std::string& /*ituneId*/) {
    hole::Log::Message("Starting the install-attribution client.");
    hole::AttributionClient& client = hole::Services::Attribution();
    // The key and app id are set before Start, so the client already has both when it begins.
    client.SetDeveloperKey(devKey);
    client.SetAppId(hole::Application::identifier());
    client.Start(devKey, CallbackObjectName);
    client.GetConversionData(ConversionObjectName);
    client.TrackAppLaunch();
    IsInitAppFlyerSuccess = true;
    TrackEvent("af_open_session");
}

void AppsFlyerService::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, {{"af_count", "1"}});
}

// Both overloads end here, the name-only one after adding its single parameter.
void AppsFlyerService::TrackEvent(const std::string& eventName, const hole::AttributionParameters& param) {
    hole::Services::Attribution().TrackRichEvent(eventName, param);
}

void AppsFlyerService::AppsFlyerTrackerCallbacks() {
    TrackEvent("af_android_conversion");
}

}  // namespace Tandrel::Utils
