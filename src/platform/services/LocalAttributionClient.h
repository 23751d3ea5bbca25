#pragma once
// The embedded attribution client: rows in the event store under client "attribution": kind
// "launch" (name "app_launch") for TrackAppLaunch, kind "event" for rich events (parameters in the
// given order). The key and ids are held for the session and can be read back by tests; they are
// never logged nor recorded. Reports work before Start, as the store needs no connection; an empty
// event name is refused with a warning.

#include <memory>
#include <string>

#include "platform/services/AttributionClient.h"
#include "platform/services/EventStore.h"

namespace hole {

class LocalAttributionClient : public AttributionClient {
public:
    explicit LocalAttributionClient(std::shared_ptr<EventStore> store);

    void SetDeveloperKey(std::string_view devKey) override;
    void SetAppId(std::string_view appId) override;
    void Start(std::string_view devKey, std::string_view callbackObject) override;
    void GetConversionData(std::string_view objectName) override;
    void TrackAppLaunch() override;
    void TrackRichEvent(std::string_view eventName, const AttributionParameters& parameters) override;

    // --- Inspection (embedded only) --------------------------------------------------------
    bool IsStarted() const { return started_; }
    const std::string& DeveloperKey() const { return devKey_; }
    const std::string& AppId() const { return appId_; }
    const std::string& CallbackObject() const { return callbackObject_; }
    const std::string& ConversionDataObject() const { return conversionObject_; }

    static constexpr const char* ClientName = "attribution";

private:
    void Record(std::string_view kind, std::string_view name, const nlohmann::ordered_json& parameters);

    std::shared_ptr<EventStore> store_;
    bool started_ = false;
    std::string devKey_;
    std::string appId_;
    std::string callbackObject_;
    std::string conversionObject_;
};

}  // namespace hole
