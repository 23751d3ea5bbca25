#pragma once
// The embedded analytics client: records events and user properties in the local event store.
//
// Rows: client "analytics", kind "event" (parameters in the order given) or "user_property"
// (parameters {"value": text}). The dependency check reports UnavailableOther when the build
// setting "dependency_check_fails" is true, Available otherwise. Collection starts enabled.

#include <atomic>
#include <memory>

#include "platform/services/AnalyticsClient.h"
#include "platform/services/EventStore.h"

namespace hole {

class LocalAnalyticsClient : public AnalyticsClient {
public:
    // `store` receives the rows; `dependencyCheckFails` comes from the build settings.
    LocalAnalyticsClient(std::shared_ptr<EventStore> store, bool dependencyCheckFails);

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    bool IsAnalyticsCollectionEnabled() const override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    static constexpr const char* ClientName = "analytics";

private:
    std::shared_ptr<EventStore> store_;
    const bool dependencyCheckFails_;
    std::atomic<bool> collectionEnabled_{true};
};

}  // namespace hole
