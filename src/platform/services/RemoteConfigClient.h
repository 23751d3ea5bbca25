#pragma once
// The remote-configuration client: default values, fetching with a cache expiry, activation of the
// fetched values, the fetch information, and typed reads of one value with its source.
//
// Values only become visible through GetValue after ActivateFetched. A key with neither an active
// fetched value nor a default reads as the static empty value (0, "", false). The embedded
// implementation is LocalRemoteConfigClient (the "server" is a JSON file in the data folder).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/ServiceTask.h"

namespace hole {

// Where a value comes from.
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

// One value as text, read in the type the caller asks for.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // The text parsed as a whole 64-bit integer (a decimal text such as "2.0" is truncated); 0 if
    // it is not a number.
    std::int64_t LongValue() const;
    // The text parsed as a double; 0 if it is not a number.
    double DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    // True for "true", "1", "yes", "y", "on" (any case); false for everything else.
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

// A default handed to SetDefaults: any of the value types game code uses, kept as text.
class ConfigDefault {
public:
    ConfigDefault(const char* text) : text_(text) {}
    ConfigDefault(std::string text) : text_(std::move(text)) {}
    ConfigDefault(bool value) : text_(value ? "true" : "false") {}
    ConfigDefault(int value) : text_(std::to_string(value)) {}
    ConfigDefault(std::int64_t value) : text_(std::to_string(value)) {}
    ConfigDefault(float value) : ConfigDefault(static_cast<double>(value)) {}
    ConfigDefault(double value);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct ConfigSettings {
    // Developer mode ignores the cache expiry: every fetch reads the server.
    bool IsDeveloperMode = false;
};

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { None = 0, Throttled = 1, Error = 2 };

// What the client knows about its fetches. Times are wall-clock Unix seconds.
struct ConfigInfo {
    // Time of the last fetch that reached the server and succeeded (0 before the first).
    double FetchTime = 0.0;
    FetchStatus LastFetchStatus = FetchStatus::Success;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::None;
    // Until when fetches are refused, after a throttled one.
    double ThrottledEndTime = 0.0;
};

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;

    // --- Settings and defaults -------------------------------------------------------------
    virtual ConfigSettings Settings() const = 0;
    virtual void SetSettings(const ConfigSettings& settings) = 0;
    // Replaces the defaults with `defaults`, in the given order.
    virtual void SetDefaults(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) = 0;

    // --- Fetching and activation -----------------------------------------------------------
    // Fetches from the server unless the last successful fetch is younger than `cacheExpiration`
    // (ignored in developer mode). The task faults when the server cannot be reached; a throttled
    // or refused fetch completes and shows as a failure in Info().
    virtual Task<> FetchAsync(std::chrono::duration<double> cacheExpiration) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the last fetched values the active ones; false if there was nothing new to activate.
    virtual bool ActivateFetched() = 0;

    // --- Reading ---------------------------------------------------------------------------
    // Every key with an active or default value, sorted.
    virtual std::vector<std::string> Keys() const = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace hole
