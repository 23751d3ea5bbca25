/*
 * Turns analytics calls into rows of the event store. Events and user properties are checked,
 * built into a JSON object and recorded on the calling thread, while the dependency check answers
 * through a task completed on a worker. A flag that is read on each call decides whether anything
 * is stored.
 */
#include "platform/services/LocalAnalyticsClient.h"

namespace hole {

LocalAnalyticsClient::LocalAnalyticsClient(std::shared_ptr<EventStore> store, bool dependencyCheckFails)
    : store_(std::move(store)), dependencyCheckFails_(dependencyCheckFails) {}

Task<DependencyStatus> LocalAnalyticsClient::CheckAndFixDependenciesAsync() {
    // The check itself runs on a worker, as a real one would (it may touch the disk or a package
    // manager); callers only ever see the outcome through the task.
    TaskSource<DependencyStatus> source;
    // The job gets copies of the flag and the task source and does not capture the client, so it
    // can still finish after the client is destroyed.
    const bool fails = dependencyCheckFails_;
    ServiceWorkers::Post([source, fails]() mutable {
        source.SetResult(fails ? DependencyStatus::UnavailableOther : DependencyStatus::Available);
    });
    return source.GetTask();
}

void LocalAnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
}

bool LocalAnalyticsClient::IsAnalyticsCollectionEnabled() const {
    return collectionEnabled_;
}

void LocalAnalyticsClient::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void LocalAnalyticsClient::LogEvent(std::string_view name,
                                    const std::vector<AnalyticsParameter>& parameters) {
    // The name is checked before the collection flag, so an empty one throws even while collection
    // is off; parameter names are checked only while it is on.
    if (name.empty()) throw ServiceError("analytics: event name is empty");
    if (!collectionEnabled_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        if (parameter.Name.empty())
            throw ServiceError("analytics: parameter name is empty in '" + std::string(name) + "'");
        // The visitor stores whichever type the variant holds as the matching JSON value. A
        // repeated name overwrites the earlier value. The row is recorded after the loop, so a bad
        // parameter name leaves no partial row.
        std::visit([&](const auto& value) { params[parameter.Name] = value; }, parameter.Value);
    }
    store_->Record(ClientName, "event", name, params);
}

void LocalAnalyticsClient::SetUserProperty(std::string_view name, std::string_view value) {
    if (name.empty()) throw ServiceError("analytics: user property name is empty");
    if (!collectionEnabled_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["value"] = std::string(value);
    store_->Record(ClientName, "user_property", name, params);
}

}  // namespace hole
