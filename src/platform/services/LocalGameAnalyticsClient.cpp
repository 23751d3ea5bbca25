/*
 * Records game progression as rows in the event store once Initialize has been called.
 * AddProgressionEvent filters out unusable events first, then builds the row name and parameters
 * from the same two values. Problems are reported in the log and not to the caller, including
 * exceptions from the store.
 */
#include "platform/services/LocalGameAnalyticsClient.h"

#include "platform/core/Log.h"

namespace hole {

LocalGameAnalyticsClient::LocalGameAnalyticsClient(std::shared_ptr<EventStore> store, std::string gameKey,
                                                   std::string secretKey)
    : store_(std::move(store)), gameKey_(std::move(gameKey)), secretKey_(std::move(secretKey)) {}

void LocalGameAnalyticsClient::Initialize() {
    // Repeated calls return here, so the warning about missing keys appears at most once per
    // client.
    if (initialized_) return;
    if (gameKey_.empty() || secretKey_.empty()) {
        Log::Warning("game analytics: game key or secret key missing from the build settings");
    }
    initialized_ = true;
}

void LocalGameAnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    if (!initialized_) {
        Log::Warning("game analytics: progression event dropped, client not initialised");
        return;
    }
    if (status == ProgressionStatus::Undefined || progression01.empty()) {
        Log::Warning("game analytics: progression event dropped, status or progression missing");
        return;
    }
    const std::string statusName = ProgressionStatusName(status);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["status"] = statusName;
    params["progression01"] = std::string(progression01);
    try {
        // The status and progression are stored both joined in the name and apart in the
        // parameters, so a reader of the rows need not split the name.
        store_->Record(ClientName, "progression", statusName + ":" + std::string(progression01), params);
    } catch (const std::exception& e) {
        Log::Error(std::string("game analytics: event not recorded: ") + e.what());
    }
}

}  // namespace hole
