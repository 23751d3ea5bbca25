#pragma once
// The embedded remote-configuration client: the "server" is a JSON object file in the data folder
// ("remote_config_server.json"), read on a worker thread when a fetch is not served from the cache.
//
// Outcomes of a fetch (times on the service clock):
// - the last successful server fetch is younger than the cache expiry (and developer mode is off):
//   completes at once from the cache, status Success, the server is not read;
//   an expiry of 0 always reads the server;
// - more than `throttleLimit` server fetches within `throttleWindow` seconds: completes, status
//   Failure with reason Throttled, ThrottledEndTime set; fetches stay refused until then;
// - the server file is missing (the server cannot be reached): the task faults, status Failure,
//   reason Error;
// - the file is not a JSON object (a broken answer): completes, status Failure, reason Error;
// - otherwise: completes, status Success, FetchTime = now; the values wait for ActivateFetched.
// While a fetch is in flight the status reads Pending. With a latency set, a fetch still waiting
// when the client is destroyed is canceled. Every member is safe to call from any thread.

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceClock.h"

namespace hole {

struct RemoteConfigOptions {
    std::filesystem::path serverFile;
    std::shared_ptr<const ServiceClock> clock;
    // Time a fetch stays pending before it reads the server (0: at once).
    std::chrono::milliseconds latency{0};
    int throttleLimit = 5;
    double throttleWindow = 60.0;
};

class LocalRemoteConfigClient : public RemoteConfigClient {
public:
    explicit LocalRemoteConfigClient(RemoteConfigOptions options);
    ~LocalRemoteConfigClient() override;

    ConfigSettings Settings() const override;
    void SetSettings(const ConfigSettings& settings) override;
    void SetDefaults(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) override;
    Task<> FetchAsync(std::chrono::duration<double> cacheExpiration) override;
    ConfigInfo Info() const override;
    bool ActivateFetched() override;
    std::vector<std::string> Keys() const override;
    ConfigValue GetValue(std::string_view key) const override;

    // How many times the server file has been read (the cache and throttling skip it).
    int ServerReads() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace hole
