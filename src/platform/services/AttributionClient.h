#pragma once
// The install-attribution client: developer key, app id, start-up with a callback object name,
// conversion data, the app-launch report and rich events (name with text parameters).
//
// The embedded implementation is LocalAttributionClient (rows in the local event store). Main
// thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hole {

// Text parameters of a rich event, in the order given.
using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

class AttributionClient {
public:
    virtual ~AttributionClient() = default;

    // --- Set-up ----------------------------------------------------------------------------
    virtual void SetDeveloperKey(std::string_view devKey) = 0;
    virtual void SetAppId(std::string_view appId) = 0;
    // Starts the client; its callbacks are addressed to the scene object named `callbackObject`.
    virtual void Start(std::string_view devKey, std::string_view callbackObject) = 0;
    // Asks for the conversion data to be delivered to the scene object named `objectName`.
    virtual void GetConversionData(std::string_view objectName) = 0;

    // --- Reports ---------------------------------------------------------------------------
    virtual void TrackAppLaunch() = 0;
    // Sends `eventName` with exactly `parameters`.
    virtual void TrackRichEvent(std::string_view eventName, const AttributionParameters& parameters) = 0;
};

}  // namespace hole
