#pragma once
// The embedded remote-configuration client: the "server" is a JSON object file, read on a worker
// thread when a fetch is not served from the cache: the data folder's "remote_config_server.json"
// when there is one, otherwise the default the game ships in assets. Offline, the server cannot be
// reached at all. Activated values are kept in a file of the data folder, so a later run (offline
// too) starts with the values last activated.
//
// Outcomes of a fetch (cache and throttle windows on the service clock):
// - the last successful server fetch is younger than the cache expiry (and developer mode is off):
//   completes at once from the cache, status Success, the server is not read;
//   an expiry of 0 always reads the server;
// - more than `throttleLimit` server fetches within `throttleWindow` seconds: completes, status
//   Failure with reason Throttled, ThrottledEndTime set; fetches stay refused until then;
// - offline, or no server file at all (the server cannot be reached): the task faults, status
//   Failure, reason Error;
// - the file is not a JSON object (a broken answer): completes, status Failure, reason Error;
// - otherwise: completes, status Success, FetchTime = now; the values wait for ActivateFetched.
// FetchTime and ThrottledEndTime are wall-clock Unix seconds.
// While a fetch is in flight the status reads Pending. With a latency set, a fetch waits that long on
// the service clock before it goes to a worker (Pump starts the fetches that are due), so a slow
// server holds no thread. A fetch still waiting when the client is destroyed or shut down is
// canceled, and so is every fetch asked for after Shutdown. Every member is safe to call from any
// thread.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceClock.h"

namespace hole {

struct RemoteConfigOptions {
    std::filesystem::path serverFile;
    // Read when `serverFile` does not exist (empty: none).
    std::filesystem::path defaultServerFile;
    // The server cannot be reached.
    bool offline = false;
    // Where activated values are kept across runs (empty: not kept).
    std::filesystem::path activeFile;
    // Wall-clock Unix seconds for FetchTime and ThrottledEndTime (empty: the system clock).
    std::function<double()> wallClock;
    std::shared_ptr<const ServiceClock> clock;
    // Time (service clock) a fetch stays pending before it reads the server (0: at once).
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

    // Main thread, once a frame: hands the fetches whose latency is over to a worker.
    void Pump();
    // The end of the run: cancels every fetch still waiting out its latency, and every later one at
    // once.
    void Shutdown();

    struct Shared;

private:
    void Start(double cacheSeconds, TaskSource<> source);

    std::shared_ptr<Shared> shared_;
};

}  // namespace hole
