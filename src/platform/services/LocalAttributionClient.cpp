/*
 * Keeps the attribution settings in memory and writes launches and rich events to the event store.
 * The setters and Start only assign fields, and the reports do not consult them, so the order of
 * these calls does not affect what is recorded. Both kinds of report go through Record, which
 * keeps store exceptions away from the caller.
 */
#include "platform/services/LocalAttributionClient.h"

#include "platform/core/Log.h"

namespace hole {

LocalAttributionClient::LocalAttributionClient(std::shared_ptr<EventStore> store)
    : store_(std::move(store)) {}

void LocalAttributionClient::SetDeveloperKey(std::string_view devKey) {
    devKey_ = devKey;
}

void LocalAttributionClient::SetAppId(std::string_view appId) {
    appId_ = appId;
}

void LocalAttributionClient::Start(std::string_view devKey, std::string_view callbackObject) {
    // Start replaces a key given earlier through SetDeveloperKey; the last call wins.
    devKey_ = devKey;
    callbackObject_ = callbackObject;
    started_ = true;
}

void LocalAttributionClient::GetConversionData(std::string_view objectName) {
    conversionObject_ = objectName;
}

void LocalAttributionClient::TrackAppLaunch() {
    Record("launch", "app_launch", nlohmann::ordered_json::object());
}

void LocalAttributionClient::TrackRichEvent(std::string_view eventName,
                                            const AttributionParameters& parameters) {
    if (eventName.empty()) {
        Log::Warning("attribution: rich event without a name refused");
        return;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The ordered JSON type keeps insertion order, so the row lists the parameters in the order
    // this loop visits them.
    for (const auto& [key, value] : parameters) params[key] = value;
    Record("event", eventName, params);
}

void LocalAttributionClient::Record(std::string_view kind, std::string_view name,
                                    const nlohmann::ordered_json& parameters) {
    // The real client queues reports and never fails its caller; a store failure is reported once
    // per call and the report is lost, as it would be offline.
    try {
        store_->Record(ClientName, kind, name, parameters);
    } catch (const std::exception& e) {
        Log::Error(std::string("attribution: report not recorded: ") + e.what());
    }
}

}  // namespace hole
