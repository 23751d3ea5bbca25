#pragma once
// FirebaseManager: the one component through which the game talks to the analytics,
// remote-configuration and push-messaging client (hole::Services::Analytics, RemoteConfig,
// Messaging). Init checks that the client can run; a worker continuation then switches on the
// modules the flags allow, counts the app session, starts a remote fetch and reports two moments on
// the main thread: the client is ready (onCheckFirebaseDependencyFinish) and a fetch has finished
// (onRemoteConfigFetchComplete).
//
// Threads: Init, the getters, the enable/disable/destroy hooks and the listeners' add/remove run on
// the main thread. The dependency-check and fetch continuations run on service worker threads and
// hold no pointer to this component: they share a small state block with it, so they finish
// safely even after the component is gone, and hand every settings write and every callback to
// DoOnMainThread's queue. The messaging handlers run on the client's thread and only log.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/MessagingClient.h"
#include "services/SingletonMono.h"

namespace hole {
template <class T>
class TypeBuilder;
}

namespace Tandrel::Utils {

class FirebaseManager : public SingletonMono<FirebaseManager> {
public:
    // A value of an event dictionary: 64-bit integers become integer parameters, floats and doubles
    // double parameters, everything else text ("True"/"False", decimal digits). A null entry is
    // skipped.
    using EventValue =
        std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, float, double, std::string>;
    // An event dictionary; it keeps the order in which entries were added.
    using EventParameters = nlohmann::ordered_map<std::string, EventValue>;

    FirebaseManager();

    // --- Stored with the scene -------------------------------------------------------------
    bool enableFirebaseAnalytic = true;
    bool enableFirebaseCloudMessage = true;
    bool enableFirebaseRemoteConfig = true;
    // How old (hours) cached remote values may be before a fetch reads the server; 0: always.
    float remoteConfigFetchTimeExpire = 0.0f;

    // The state shared with the worker continuations (see the header comment); internal.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;

public:
    // --- Runtime state ---------------------------------------------------------------------
    // Set once the analytics module is on; written by a worker, read anywhere; gates every event.
    std::atomic<bool>& isFirebaseAnalyticInitSuccess;
    // The result of the dependency check (UnavailableOther until it answers); written by a worker.
    std::atomic<hole::DependencyStatus>& dependencyStatus;
    // Main thread, with true, once the client is ready and the modules are on.
    static inline hole::Event<bool> onCheckFirebaseDependencyFinish;
    // The session counter's settings key and the matching user property.
    static constexpr const char* qelSession = "qel_open_session";
    // Main thread, when a fetch has finished: true unless it was cancelled or failed.
    static inline hole::Event<bool> onRemoteConfigFetchComplete;
    std::string topic = "TestTopic";

    bool IsFirebaseAnalyticInitSuccess() const { return isFirebaseAnalyticInitSuccess.load(); }

    // --- Start-up --------------------------------------------------------------------------
    // Starts the dependency check; the rest follows on workers. Once per component.
    void Init();
    // Starts a remote fetch with the cache expiry of remoteConfigFetchTimeExpire; `isTest` has no
    // effect.
    void FetchRemoteDataData(bool isTest);

    // --- Events ----------------------------------------------------------------------------
    // Log an event (name cleaned by ValidateFirebaseName); dropped silently until the analytics
    // module is on; a failure of the client is logged, never thrown.
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::vector<hole::AnalyticsParameter>& parameters);
    // One parameter per entry, in the dictionary's order, keys cleaned; empty: a plain event.
    void LogEvent(const std::string& eventName, const EventParameters& para);
    // Every blank and hyphen replaced by an underscore; nothing else changes.
    static std::string ValidateFirebaseName(std::string inputStr);

    // --- Remote values ---------------------------------------------------------------------
    // The current value of `name`: a 64-bit integer cut to 32 bits, a double narrowed to float,
    // text, boolean. A key with no value reads 0, 0, "", false.
    int GetIntValueRemoteConfig(const std::string& name) const;
    float GetFloatValueRemoteConfig(const std::string& name) const;
    std::string GetStringValueRemoteConfig(const std::string& name) const;
    bool GetBoolValueRemoteConfig(const std::string& name) const;
    // Writes "RemoteConfig Current Keys:" and one line per key to the switchable log.
    void DisplayAllKeys() const;

    // --- Messaging handlers (client's thread; they only log) -------------------------------
    static void OnMessageReceived(const hole::Message& e);
    // Notes that a token came; its value is never written.
    static void OnTokenReceived(const std::string& token);

    // --- Engine hooks ----------------------------------------------------------------------
    // Token registration at start on; both messaging handlers added.
    void OnEnable() override;
    // Both messaging handlers removed.
    void OnDisable() override;
    // Both messaging handlers removed when messaging was wanted.
    void OnDestroy() override;

    static void Reflect(hole::TypeBuilder<FirebaseManager>& t);

private:
    void RemoveMessagingHandlers();

    bool initCalled_ = false;
    hole::HandlerId messageHandler_ = 0;
    hole::HandlerId tokenHandler_ = 0;
};

}  // namespace Tandrel::Utils
