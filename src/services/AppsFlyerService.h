#pragma once
// AppsFlyerService: starts the install-attribution client (hole::Services::Attribution) and sends
// its rich events. Every event it sends by name alone carries the one parameter "af_count" = "1".
//
// Main thread only, like the client. The developer key is a build setting and is never logged.

#include <string>

#include "platform/services/AttributionClient.h"
#include "services/SingletonMono.h"

namespace Tandrel::Utils {

class AppsFlyerService : public SingletonMono<AppsFlyerService> {
public:
    // Set once the client has been started (runtime state, not stored with the scene).
    bool IsInitAppFlyerSuccess = false;

    // The name of the object the client's callbacks are addressed to, and of the one that
    // receives the conversion data.
    static constexpr const char* CallbackObjectName = "AppsFlyerTrackerCallbacks";
    static constexpr const char* ConversionObjectName = "StartUp";

    // Starts the client with `devKey` and the package identifier as app id, reports the launch and
    // sends "af_open_session". `ituneId` is not used by this build.
    void Init(const std::string& devKey, const std::string& ituneId);
    // Sends `eventName` with "af_count" = "1".
    void TrackEvent(const std::string& eventName);
    // Sends `eventName` with exactly the entries of `param`, in their order.
    void TrackEvent(const std::string& eventName, const hole::AttributionParameters& param);
    // Sends "af_android_conversion"; nothing in the game calls it.
    void AppsFlyerTrackerCallbacks();
};

}  // namespace Tandrel::Utils
