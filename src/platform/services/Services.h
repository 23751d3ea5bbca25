#pragma once
// The one place where game code reaches the current client of each outside service.
//
// Each client is created on first use with its embedded local implementation; the local stores
// live in the data folder ("events.db", "remote_config_server.json", "messaging_inbox.json") and the
// keys come from the build settings (ServiceSettings::DefaultPath()). Tests substitute clients with
// the Set functions and start afresh with Reset.
//
// Threads: the accessors may be called from any thread (worker continuations log events and fetch
// remote values); creation is under one lock. Set* and Reset first wait for the service workers to
// go idle and must be called on the main thread while no other thread holds a client reference.
// Pump runs once a frame on the main thread.
//
// The Java bridge is the JNI one (JniJavaBridge, its VM started by the first call into Java, the
// class path from JniJavaBridge::DefaultClassPath).

#include <memory>

#include "platform/services/AdMediationClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/DebugConsole.h"
#include "platform/services/EventStore.h"
#include "platform/services/GameAnalyticsClient.h"
#include "platform/services/HapticFeedback.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/MessagingClient.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceSettings.h"

namespace hole {

class Services {
public:
    // --- Clients ---------------------------------------------------------------------------
    static AnalyticsClient& Analytics();
    static RemoteConfigClient& RemoteConfig();
    static MessagingClient& Messaging();
    static AttributionClient& Attribution();
    static GameAnalyticsClient& GameAnalytics();
    static AdMediationClient& AdMediation();
    static HapticFeedback& Haptics();
    static DebugConsole& Console();
    static JavaBridge& Java();

    // --- Shared pieces ---------------------------------------------------------------------
    // The build settings, loaded from ServiceSettings::DefaultPath() on first use.
    static const ServiceSettings& Settings();
    // The local event store, opened in the data folder on first use.
    static std::shared_ptr<EventStore> Events();
    // The service clock, advanced by Pump.
    static std::shared_ptr<ServiceClock> Clock();

    // --- Substitution (tests, tools) -------------------------------------------------------
    // Used by clients created after the call (set before the first client, or Reset first).
    static void SetSettings(const ServiceSettings& settings);
    static void SetAnalytics(std::shared_ptr<AnalyticsClient> client);
    static void SetRemoteConfig(std::shared_ptr<RemoteConfigClient> client);
    static void SetMessaging(std::shared_ptr<MessagingClient> client);
    static void SetAttribution(std::shared_ptr<AttributionClient> client);
    static void SetGameAnalytics(std::shared_ptr<GameAnalyticsClient> client);
    static void SetAdMediation(std::shared_ptr<AdMediationClient> client);
    static void SetHaptics(std::shared_ptr<HapticFeedback> client);
    static void SetConsole(std::shared_ptr<DebugConsole> client);
    static void SetJava(std::shared_ptr<JavaBridge> client);
    // Drops every client, the settings, the store and the messages Java sent (the next use
    // creates them again, in the data folder in force then) and sets the clock back to 0.
    static void Reset();

    // --- Frame -----------------------------------------------------------------------------
    // Once a frame on the main thread: advances the service clock by `dt`, delivers the messages
    // Java sent, runs the embedded ad mediation's timers and events, and polls the embedded
    // messaging inbox once a second.
    static void Pump(float dt);
    static constexpr double InboxPollInterval = 1.0;
};

}  // namespace hole
