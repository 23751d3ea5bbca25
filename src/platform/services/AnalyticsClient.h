#pragma once
// The analytics client: the dependency check of the analytics, remote-configuration and messaging
// service, analytics collection, events with parameters and user properties.
//
// The embedded implementation is LocalAnalyticsClient (events go to the local event store). Calls
// may come from any thread; the dependency check finishes on a worker thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/ServiceTask.h"

namespace hole {

// Result of the dependency check; 0 means the client can run.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// One event parameter: a name with a text, 64-bit integer or double value.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;

    AnalyticsParameter(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)) {}
    AnalyticsParameter(std::string name, const char* value)
        : Name(std::move(name)), Value(std::string(value)) {}
    AnalyticsParameter(std::string name, std::int64_t value) : Name(std::move(name)), Value(value) {}
    AnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    // A plain int or bool could mean either number kind: callers say which (or pass text).
    AnalyticsParameter(std::string name, int value) = delete;
    AnalyticsParameter(std::string name, bool value) = delete;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // --- Start-up --------------------------------------------------------------------------
    // Checks (and would fix) what the client needs; finishes on a worker thread.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // Turns collection on or off; events and user properties are dropped while it is off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool IsAnalyticsCollectionEnabled() const = 0;

    // --- Recording -------------------------------------------------------------------------
    // Logs an event; throws ServiceError when the name is empty or the event cannot be recorded.
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Sets a user property to a text value; throws like LogEvent.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace hole
