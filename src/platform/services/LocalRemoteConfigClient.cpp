/*
 * Runs remote-config fetches against a local file and serves values in two stages: a fetch fills
 * `fetched`, and ActivateFetched copies that set into `active`, which GetValue reads before the
 * defaults. FetchAsync counts the fetch, then queues it for its latency or posts it. Pump posts
 * queued fetches once due, and RunFetch on a worker checks the cache, then the throttle, then
 * reads the file. They share one block behind one mutex, and posted jobs keep that block alive. A
 * counted fetch must leave `inFlight` exactly once, through RunFetch or Shutdown, or the status
 * would stay at Pending.
 */
#include "platform/services/LocalRemoteConfigClient.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/UtcTime.h"
#include "platform/storage/AtomicFile.h"

namespace hole {

// Everything a fetch job needs; jobs hold it by shared_ptr so they may outlive the client.
struct LocalRemoteConfigClient::Shared {
    RemoteConfigOptions options;

    mutable std::mutex mutex;
    // Fetches held for the latency, due at a time on the service clock.
    struct Waiting {
        double due;
        double cacheSeconds;
        TaskSource<> source;
    };
    std::vector<Waiting> waiting;
    bool closed = false;  // shut down: every fetch is canceled

    ConfigSettings settings;
    std::vector<std::pair<std::string, std::string>> defaults;
    std::map<std::string, std::string, std::less<>> fetched;
    bool fetchedIsNew = false;
    std::map<std::string, std::string, std::less<>> active;
    ConfigInfo info;
    int inFlight = 0;
    std::optional<double> lastServerFetch;
    std::deque<double> serverFetchTimes;  // inside the throttle window
    double throttledUntil = 0.0;          // service clock
    int serverReads = 0;

    double Now() const { return options.clock ? options.clock->Now() : 0.0; }
    double WallNow() const { return options.wallClock ? options.wallClock() : UnixNow(); }
    // Writes `active` to the active-values file (under the lock).
    void KeepActive() const;

    // Runs one fetch to its end on a worker thread.
    void RunFetch(double cacheSeconds, TaskSource<> source);
};

namespace {

// Missing means the server was not reached and makes the fetch task fault. Broken means a file was
// opened but its content is unusable, and the task still completes.
enum class ServerAnswer { Values, Missing, Broken };

using Values = std::map<std::string, std::string, std::less<>>;

// Values nest at most this deep. A value that is not text keeps its JSON text, which is written by
// recursion: a file of a million brackets would overflow the stack, so it is a broken answer.
constexpr int kMaxValueDepth = 256;

// Reads a JSON object of key -> value; values that are not text keep their JSON text.
ServerAnswer ReadValues(const std::filesystem::path& file, Values& values) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return ServerAnswer::Missing;
    std::ostringstream text;
    text << in.rdbuf();
    bool tooDeep = false;
    // The callback keeps values past the limit from being built, and the last argument turns
    // syntax errors into a discarded document instead of an exception. The flag is needed because
    // a document with parts dropped by the callback can still look valid.
    const nlohmann::json doc = nlohmann::json::parse(
        text.str(),
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxValueDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep || doc.is_discarded() || !doc.is_object()) return ServerAnswer::Broken;
    values.clear();
    for (const auto& [key, value] : doc.items()) {
        // The text "5" and the number 5 both become 5, and [1,2] stays [1,2].
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return ServerAnswer::Values;
}

ServerAnswer ReadServer(const RemoteConfigOptions& options, Values& values) {
    if (options.offline) return ServerAnswer::Missing;
    std::error_code ignored;
    if (!std::filesystem::exists(options.serverFile, ignored) && !options.defaultServerFile.empty())
        return ReadValues(options.defaultServerFile, values);
    return ReadValues(options.serverFile, values);
}

}  // namespace

// Rewrites the whole set as text values, which the constructor reads back through ReadValues. A
// failed write is only logged: the values in memory stay active for this run.
void LocalRemoteConfigClient::Shared::KeepActive() const {
    if (options.activeFile.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : active) doc[key] = value;
    // Replaced in one step, so a crash never leaves half a file.
    std::string error;
    if (!AtomicFile::Write(options.activeFile, doc.dump(2) + "\n", &error))
        Log::Warning("remote config: the activated values are not kept: " + error);
}

void LocalRemoteConfigClient::Shared::RunFetch(double cacheSeconds, TaskSource<> source) {
    // Held across the file read too, so fetches run one after another and the cache and throttle
    // checks see what the previous one stored. Each outcome unlocks before it completes the task,
    // because code run by the completion may call the client and the mutex is not recursive.
    std::unique_lock lock(mutex);
    --inFlight;
    const double now = Now();
    auto settle = [&](FetchStatus status, FetchFailureReason reason) {
        // A newer fetch still in flight keeps the status at Pending until it settles too.
        info.LastFetchStatus = inFlight > 0 ? FetchStatus::Pending : status;
        info.LastFetchFailureReason = reason;
    };

    // With the last read at 100 and an expiry of 60, a fetch at 130 is answered here (30 < 60) and
    // one at 160 goes on to the server. FetchTime and the fetched values stay as they were.
    if (!settings.IsDeveloperMode && lastServerFetch && now - *lastServerFetch < cacheSeconds) {
        settle(FetchStatus::Success, FetchFailureReason::None);
        lock.unlock();
        source.SetResult({});
        return;
    }

    while (!serverFetchTimes.empty() && serverFetchTimes.front() <= now - options.throttleWindow) {
        serverFetchTimes.pop_front();
    }
    // With a limit of 5 and a window of 60, reads at 0, 10, 20, 30 and 40 make a fetch at 50 fail:
    // the block lasts until 0 + 60 = 60, and the reported end is the wall clock plus 10. A refused
    // fetch is not added to the times, so retrying does not prolong the block.
    if (now < throttledUntil || static_cast<int>(serverFetchTimes.size()) >= options.throttleLimit) {
        if (now >= throttledUntil) throttledUntil = serverFetchTimes.front() + options.throttleWindow;
        info.ThrottledEndTime = WallNow() + (throttledUntil - now);
        settle(FetchStatus::Failure, FetchFailureReason::Throttled);
        lock.unlock();
        source.SetResult({});
        return;
    }
    // Recorded before the outcome is known, so missing and broken answers use up the limit as
    // well.
    serverFetchTimes.push_back(now);
    ++serverReads;

    Values values;
    switch (ReadServer(options, values)) {
        case ServerAnswer::Missing:
            settle(FetchStatus::Failure, FetchFailureReason::Error);
            lock.unlock();
            source.SetError(options.offline ? std::string("remote config: server unreachable (offline)")
                                            : "remote config: server unreachable (" +
                                                  options.serverFile.filename().string() + " missing)");
            return;
        case ServerAnswer::Broken:
            settle(FetchStatus::Failure, FetchFailureReason::Error);
            lock.unlock();
            Log::Warning("remote config: " + options.serverFile.string() +
                         " is not a JSON object; fetch failed");
            source.SetResult({});
            return;
        case ServerAnswer::Values:
            fetched = std::move(values);
            fetchedIsNew = true;
            // Set on success only, so a failure is not cached and the next fetch may try the
            // server again, within the throttle.
            lastServerFetch = now;
            info.FetchTime = WallNow();
            settle(FetchStatus::Success, FetchFailureReason::None);
            lock.unlock();
            source.SetResult({});
            return;
    }
}

LocalRemoteConfigClient::LocalRemoteConfigClient(RemoteConfigOptions options)
    : shared_(std::make_shared<Shared>()) {
    shared_->options = std::move(options);
    const std::filesystem::path& kept = shared_->options.activeFile;
    std::error_code ignored;
    // No lock is needed, as no other thread can reach the block yet. Kept values go straight to
    // `active`, so GetValue reports them as remote before any fetch.
    if (kept.empty() || !std::filesystem::exists(kept, ignored)) return;
    if (ReadValues(kept, shared_->active) != ServerAnswer::Values) {
        shared_->active.clear();
        Log::Warning("remote config: " + kept.string() +
                     " is not a JSON object; starting without the values activated before");
    }
}

LocalRemoteConfigClient::~LocalRemoteConfigClient() {
    Shutdown();
}

void LocalRemoteConfigClient::Pump() {
    std::vector<Shared::Waiting> due;
    {
        std::lock_guard lock(shared_->mutex);
        const double now = shared_->Now();
        auto& waiting = shared_->waiting;
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Started outside the lock, since RunFetch takes the same mutex.
    for (Shared::Waiting& fetch : due) Start(fetch.cacheSeconds, std::move(fetch.source));
}

void LocalRemoteConfigClient::Shutdown() {
    std::vector<Shared::Waiting> canceled;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        canceled.swap(shared_->waiting);
        // Canceled fetches never reach RunFetch, so they are taken off here: with 3 in flight and
        // 2 waiting, 1 remains and the status stays Pending until it settles. A second call that
        // finds nothing waiting leaves the status alone.
        shared_->inFlight -= static_cast<int>(canceled.size());
        if (!canceled.empty()) {
            shared_->info.LastFetchStatus =
                shared_->inFlight > 0 ? FetchStatus::Pending : FetchStatus::Failure;
            shared_->info.LastFetchFailureReason = FetchFailureReason::Error;
        }
    }
    for (Shared::Waiting& fetch : canceled) fetch.source.SetCanceled();
}

void LocalRemoteConfigClient::Start(double cacheSeconds, TaskSource<> source) {
    ServiceWorkers::Post(
        [shared = shared_, cacheSeconds, source] { shared->RunFetch(cacheSeconds, source); });
}

ConfigSettings LocalRemoteConfigClient::Settings() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->settings;
}

// A fetch still waiting uses the settings in force when it runs, because RunFetch reads them then.
void LocalRemoteConfigClient::SetSettings(const ConfigSettings& settings) {
    std::lock_guard lock(shared_->mutex);
    shared_->settings = settings;
}

void LocalRemoteConfigClient::SetDefaults(
    const std::vector<std::pair<std::string, ConfigDefault>>& defaults) {
    std::lock_guard lock(shared_->mutex);
    shared_->defaults.clear();
    // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 gives a=3, b=2.
    for (const auto& [key, value] : defaults) {
        auto same = [&key = key](const auto& entry) { return entry.first == key; };
        auto it = std::find_if(shared_->defaults.begin(), shared_->defaults.end(), same);
        if (it != shared_->defaults.end()) {
            it->second = value.Text();
        } else {
            shared_->defaults.emplace_back(key, value.Text());
        }
    }
}

Task<> LocalRemoteConfigClient::FetchAsync(std::chrono::duration<double> cacheExpiration) {
    TaskSource<> source;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->closed) {
            source.SetCanceled();
            return source.GetTask();
        }
        // Counted before the fetch is queued or posted, so a worker that runs at once cannot take
        // `inFlight` below zero.
        ++shared_->inFlight;
        shared_->info.LastFetchStatus = FetchStatus::Pending;
        shared_->info.LastFetchFailureReason = FetchFailureReason::None;
    }
    const double cacheSeconds = cacheExpiration.count();
    if (shared_->options.latency.count() > 0) {
        std::lock_guard lock(shared_->mutex);
        const double latency = std::chrono::duration<double>(shared_->options.latency).count();
        shared_->waiting.push_back({shared_->Now() + latency, cacheSeconds, source});
    } else {
        Start(cacheSeconds, source);
    }
    return source.GetTask();
}

ConfigInfo LocalRemoteConfigClient::Info() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->info;
}

// Returns true once per newly read set, even if writing it to disk fails. If several fetches
// succeeded in between, only the latest set is activated.
bool LocalRemoteConfigClient::ActivateFetched() {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->fetchedIsNew) return false;
    shared_->active = shared_->fetched;
    shared_->fetchedIsNew = false;
    shared_->KeepActive();
    return true;
}

std::vector<std::string> LocalRemoteConfigClient::Keys() const {
    std::lock_guard lock(shared_->mutex);
    std::vector<std::string> keys;
    for (const auto& [key, value] : shared_->active) keys.push_back(key);
    for (const auto& [key, value] : shared_->defaults) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// An activated value wins over a default. An unknown key gives an empty value marked static rather
// than an error.
ConfigValue LocalRemoteConfigClient::GetValue(std::string_view key) const {
    std::lock_guard lock(shared_->mutex);
    if (const auto it = shared_->active.find(key); it != shared_->active.end()) {
        return ConfigValue(it->second, ValueSource::RemoteValue);
    }
    for (const auto& [name, value] : shared_->defaults) {
        if (name == key) return ConfigValue(value, ValueSource::DefaultValue);
    }
    return ConfigValue({}, ValueSource::StaticValue);
}

int LocalRemoteConfigClient::ServerReads() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->serverReads;
}

}  // namespace hole
