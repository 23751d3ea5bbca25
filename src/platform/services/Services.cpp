/*
 * Holds one process-wide set of service clients and builds each on first request unless a setter
 * has supplied one. The getters go through Get, which fills an empty slot under the state's lock,
 * and the builders draw on shared settings, event store and clock. Setting values are read while a
 * client is built, so later settings reach only clients built afterwards. Setters and Reset let
 * the worker jobs finish before they take the lock and change the state. Pump, meant for once a
 * frame, advances the clock and then drives the clients that already exist.
 */
#include "platform/services/Services.h"

#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/LocalAdMediationClient.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/LocalAttributionClient.h"
#include "platform/services/LocalDebugConsole.h"
#include "platform/services/LocalGameAnalyticsClient.h"
#include "platform/services/LocalHapticFeedback.h"
#include "platform/services/LocalMessagingClient.h"
#include "platform/services/LocalRemoteConfigClient.h"
#include "platform/services/JavaMessageQueue.h"
#include "platform/services/JniJavaBridge.h"
#include "platform/storage/DataFolder.h"

namespace hole {
namespace {

// The fields are read and written with the mutex held. The clock exists from the start and is
// never replaced, while the other pointers stay empty until something fills them.
struct ServicesState {
    // Recursive: creating a client asks for the settings and the store under the same lock.
    std::recursive_mutex mutex;
    // Empty means not loaded yet, which differs from loaded but without keys. A missing file is
    // therefore tried and warned about once, not on every request.
    std::optional<ServiceSettings> settings;
    std::shared_ptr<EventStore> store;
    std::shared_ptr<ServiceClock> clock = std::make_shared<ServiceClock>();
    std::shared_ptr<AnalyticsClient> analytics;
    std::shared_ptr<RemoteConfigClient> remoteConfig;
    std::shared_ptr<MessagingClient> messaging;
    std::shared_ptr<AttributionClient> attribution;
    std::shared_ptr<GameAnalyticsClient> gameAnalytics;
    std::shared_ptr<AdMediationClient> adMediation;
    std::shared_ptr<HapticFeedback> haptics;
    std::shared_ptr<DebugConsole> console;
    std::shared_ptr<JavaBridge> java;
    // Earliest time on the service clock for the next inbox poll; 0 lets the first one start at
    // once.
    double nextInboxPoll = 0.0;
    Task<int> inboxPoll;
};

ServicesState& State() {
    static ServicesState state;
    return state;
}

// The caller must hold the state's lock. The outcome of Load is not checked, because a failed load
// leaves valid, empty settings.
const ServiceSettings& SettingsLocked(ServicesState& state) {
    if (!state.settings) {
        state.settings.emplace();
        state.settings->Load(ServiceSettings::DefaultPath());
    }
    return *state.settings;
}

// The caller must hold the state's lock. The pointer is set whether or not the file opens, so
// opening is tried once until Reset drops the store.
std::shared_ptr<EventStore> StoreLocked(ServicesState& state) {
    if (!state.store) {
        state.store = std::make_shared<EventStore>();
        // A store that does not open stays closed: recording clients then report their failure.
        state.store->Open(DataFolder::Path() / "events.db");
    }
    return state.store;
}

// Returns the slot's client, creating it with `make` first if the slot is empty.
template <class T, class Make>
T& Get(std::shared_ptr<T> ServicesState::*slot, Make make) {
    // The lock stays held while `make` runs, so two threads asking at once get the same client.
    // The makers rely on this when they call the Locked helpers.
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<T>& client = state.*slot;
    if (!client) client = make(state);
    // The reference carries no ownership: do not keep it across Reset or a setter for this slot,
    // which can destroy the client.
    return *client;
}

template <class T>
void Set(std::shared_ptr<T> ServicesState::*slot, std::shared_ptr<T> client) {
    // Waits before locking, since a job that asks for a service needs the same lock and would
    // never finish if it were held here. On a worker thread WaitIdle returns without waiting, so
    // call the setters from outside the pool.
    ServiceWorkers::WaitIdle();
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    // A null client empties the slot, and the next getter call builds the local one again.
    state.*slot = std::move(client);
}

// Reads the leading whole number of a setting: "250" gives 250 and "250.9" also gives 250. Absent,
// non-numeric and out-of-range texts make stoi throw and come back as 0.
int IntSetting(const ServiceSettings& settings, const char* key) {
    try {
        return std::stoi(settings.Text(key));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

AnalyticsClient& Services::Analytics() {
    return Get(&ServicesState::analytics, [](ServicesState& state) -> std::shared_ptr<AnalyticsClient> {
        return std::make_shared<LocalAnalyticsClient>(StoreLocked(state),
                                                      SettingsLocked(state).Flag("dependency_check_fails"));
    });
}

RemoteConfigClient& Services::RemoteConfig() {
    return Get(&ServicesState::remoteConfig, [](ServicesState& state) -> std::shared_ptr<RemoteConfigClient> {
        RemoteConfigOptions options;
        options.serverFile = DataFolder::Path() / "remote_config_server.json";
        // This is the same clock object that Pump advances, not a copy of the time.
        options.clock = state.clock;
        options.latency =
            std::chrono::milliseconds(IntSetting(SettingsLocked(state), "remote_config_fetch_latency_ms"));
        return std::make_shared<LocalRemoteConfigClient>(std::move(options));
    });
}

MessagingClient& Services::Messaging() {
    return Get(&ServicesState::messaging, [](ServicesState& state) -> std::shared_ptr<MessagingClient> {
        return std::make_shared<LocalMessagingClient>(StoreLocked(state),
                                                      DataFolder::Path() / "messaging_inbox.json");
    });
}

AttributionClient& Services::Attribution() {
    return Get(&ServicesState::attribution, [](ServicesState& state) -> std::shared_ptr<AttributionClient> {
        return std::make_shared<LocalAttributionClient>(StoreLocked(state));
    });
}

GameAnalyticsClient& Services::GameAnalytics() {
    return Get(
        &ServicesState::gameAnalytics, [](ServicesState& state) -> std::shared_ptr<GameAnalyticsClient> {
            // The reference stays valid for both lookups because Get holds the lock. An absent key
            // is passed on as an empty text.
            const ServiceSettings& settings = SettingsLocked(state);
            return std::make_shared<LocalGameAnalyticsClient>(StoreLocked(state),
                                                              settings.Text("game_analytics_game_key"),
                                                              settings.Text("game_analytics_secret_key"));
        });
}

AdMediationClient& Services::AdMediation() {
    return Get(&ServicesState::adMediation, [](ServicesState& state) -> std::shared_ptr<AdMediationClient> {
        AdMediationOptions options;
        options.store = StoreLocked(state);
        options.loadFails = SettingsLocked(state).Flag("ad_load_fails");
        return std::make_shared<LocalAdMediationClient>(std::move(options));
    });
}

HapticFeedback& Services::Haptics() {
    return Get(&ServicesState::haptics, [](ServicesState& state) -> std::shared_ptr<HapticFeedback> {
        return std::make_shared<LocalHapticFeedback>(state.clock);
    });
}

DebugConsole& Services::Console() {
    return Get(&ServicesState::console, [](ServicesState&) -> std::shared_ptr<DebugConsole> {
        return std::make_shared<LocalDebugConsole>();
    });
}

JavaBridge& Services::Java() {
    return Get(&ServicesState::java, [](ServicesState& state) -> std::shared_ptr<JavaBridge> {
        // Creating it starts no VM: that waits for the first call into Java.
        return std::make_shared<JniJavaBridge>(
            JniJavaBridge::Options{JniJavaBridge::DefaultClassPath(SettingsLocked(state))});
    });
}

// The reference outlives the lock: SetSettings overwrites what it refers to and Reset destroys it,
// so copy any value needed for longer.
const ServiceSettings& Services::Settings() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    return SettingsLocked(state);
}

// The caller shares ownership, so a store obtained here survives Reset, while later requests get a
// new one.
std::shared_ptr<EventStore> Services::Events() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    return StoreLocked(state);
}

std::shared_ptr<ServiceClock> Services::Clock() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    return state.clock;
}

void Services::SetSettings(const ServiceSettings& settings) {
    ServiceWorkers::WaitIdle();
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    // Set before the first use, this also keeps the default file from being loaded.
    state.settings = settings;
}

void Services::SetAnalytics(std::shared_ptr<AnalyticsClient> client) {
    Set(&ServicesState::analytics, std::move(client));
}
void Services::SetRemoteConfig(std::shared_ptr<RemoteConfigClient> client) {
    Set(&ServicesState::remoteConfig, std::move(client));
}
void Services::SetMessaging(std::shared_ptr<MessagingClient> client) {
    Set(&ServicesState::messaging, std::move(client));
}
void Services::SetAttribution(std::shared_ptr<AttributionClient> client) {
    Set(&ServicesState::attribution, std::move(client));
}
void Services::SetGameAnalytics(std::shared_ptr<GameAnalyticsClient> client) {
    Set(&ServicesState::gameAnalytics, std::move(client));
}
void Services::SetAdMediation(std::shared_ptr<AdMediationClient> client) {
    Set(&ServicesState::adMediation, std::move(client));
}
void Services::SetHaptics(std::shared_ptr<HapticFeedback> client) {
    Set(&ServicesState::haptics, std::move(client));
}
void Services::SetConsole(std::shared_ptr<DebugConsole> client) {
    Set(&ServicesState::console, std::move(client));
}
void Services::SetJava(std::shared_ptr<JavaBridge> client) {
    Set(&ServicesState::java, std::move(client));
}

void Services::Reset() {
    // Jobs still running may use the clients about to be dropped, so they must end first, and
    // before the lock is taken.
    ServiceWorkers::WaitIdle();
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    state.analytics.reset();
    state.remoteConfig.reset();
    state.messaging.reset();
    state.attribution.reset();
    state.gameAnalytics.reset();
    state.adMediation.reset();
    state.haptics.reset();
    state.console.reset();
    state.java.reset();
    JavaMessageQueue::Clear();  // messages sent to the bridges just dropped
    state.store.reset();
    state.settings.reset();
    // Rewound in place, so holders of the pointer from Clock keep following the clock that Pump
    // advances.
    state.clock->Set(0.0);
    // Must go back together with the clock: a due time left at 120 would block polling until the
    // rewound clock reached 120 again.
    state.nextInboxPoll = 0.0;
    state.inboxPoll = {};
}

void Services::Pump(float dt) {
    ServicesState& state = State();
    std::shared_ptr<AdMediationClient> ads;
    std::shared_ptr<MessagingClient> messaging;
    std::shared_ptr<JavaBridge> java;
    {
        // Copies the pointers under the lock and releases it before calling the clients. A client
        // replaced meanwhile stays alive until this call ends, and the lock is not held while
        // messages are delivered.
        std::lock_guard lock(state.mutex);
        // Comes first, so the clients called below see this frame's time.
        state.clock->Advance(dt);
        ads = state.adMediation;
        messaging = state.messaging;
        java = state.java;
    }
    if (java) java->DeliverMessages();
    // Only clients that exist are pumped: a frame never creates a service nobody asked for.
    if (auto* local = dynamic_cast<LocalAdMediationClient*>(ads.get())) local->Pump(dt);
    // The cast gives null for an empty slot and for a substitute of another type, so neither is
    // polled.
    if (auto* local = dynamic_cast<LocalMessagingClient*>(messaging.get())) {
        std::lock_guard lock(state.mutex);
        const double now = state.clock->Now();
        // An empty handle never reports completion, so without the validity test the first poll
        // would never start.
        const bool idle = !state.inboxPoll.IsValid() || state.inboxPoll.IsCompleted();
        if (now >= state.nextInboxPoll && idle) {
            // Counted from now, not from the missed due time: if 10 was due and the clock reads
            // 14, the next is due at 14 plus the interval. A long frame thus causes one poll, not
            // a burst.
            state.nextInboxPoll = now + InboxPollInterval;
            state.inboxPoll = local->PollInboxAsync();
        }
    }
}

}  // namespace hole
