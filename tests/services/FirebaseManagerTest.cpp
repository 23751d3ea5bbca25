/*
 * Runs FirebaseManager against local service clients and checks what it leaves behind: reports on
 * its two static callbacks, rows in the event store, persisted settings and log lines. A typical
 * test picks a client or a connection state, builds a manager through the fixture, calls Init,
 * FetchRemoteDataData or LogEvent, and settles before it reads any result, because the work is
 * finished by worker continuations and main-thread tasks. The callbacks are static, so the fixture
 * listens without holding a manager and can still observe a report after the manager is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/services/EventStore.h"
#include "platform/storage/Settings.h"
#include "services/FirebaseManager.h"
#include "ScriptedRemoteConfig.h"
#include "ServiceSceneFixture.h"

namespace {

using Tandrel::Utils::DoOnMainThread;
using Tandrel::Utils::FirebaseManager;

// Every test here starts the client's worker continuations.
class FirebaseManagerThreads : public servicetest::ServiceSceneFixture {
protected:
    FirebaseManagerThreads() {
        // Listening starts before a manager exists, so no report can be missed. Each report
        // appends one entry, so comparing with a one-element vector checks the value and also that
        // it came exactly once.
        readyToken_ =
            FirebaseManager::onCheckFirebaseDependencyFinish.Add([this](bool r) { ready.push_back(r); });
        fetchToken_ =
            FirebaseManager::onRemoteConfigFetchComplete.Add([this](bool r) { fetched.push_back(r); });
    }

    // A manager on its own object, with the main-thread queue beside it.
    FirebaseManager& Manager(bool analytics = true, bool messaging = true, bool remote = true) {
        DoOnMainThread::Instance();
        hole::SceneObject* host = engine->CreateObject("FirebaseManager");
        // The object is inactive while the component is added, so the three switches are already
        // set when the object becomes active. Adding the component to an active object would
        // expose it with its default switches.
        host->SetActive(false);
        FirebaseManager* manager = host->AddComponent<FirebaseManager>();
        manager->enableFirebaseAnalytic = analytics;
        manager->enableFirebaseCloudMessage = messaging;
        manager->enableFirebaseRemoteConfig = remote;
        host->SetActive(true);
        return *manager;
    }
    static std::vector<hole::StoredEvent> Rows(const char* client, const char* kind, const char* name) {
        return hole::Services::Events()->Events(hole::EventQuery{client, kind, name});
    }

    std::vector<bool> ready, fetched;
    hole::ListenerToken readyToken_ = 0, fetchToken_ = 0;
};

TEST_F(FirebaseManagerThreads, InitSwitchesTheModulesOnCountsTheSessionAndReportsBothMoments) {
    // Offline separates the two reports: the dependency check still succeeds and gives true, while
    // the fetch gives false.
    hole::Services::SetOffline(true);
    FirebaseManager& manager = Manager();
    // No real session count is negative, so -1 surviving to the end would show that the listener
    // did not run.
    int sessionsWhenReady = -1;
    bool fetchStartedWhenReady = false;
    // Samples the state at the moment of the ready report. Once everything has settled, the
    // session count and the log look the same whatever the order was, so the order can be proved
    // only from inside the callback.
    FirebaseManager::onCheckFirebaseDependencyFinish.Add([&](bool) {
        sessionsWhenReady = hole::Settings::GetInt("qel_open_session");
        fetchStartedWhenReady = LogIndex("RemoteConfig Fetching data...") >= 0;
    });
    manager.Init();
    Settle();
    EXPECT_EQ(manager.dependencyStatus.load(), hole::DependencyStatus::Available);
    EXPECT_TRUE(manager.IsFirebaseAnalyticInitSuccess());
    EXPECT_EQ(ready, std::vector<bool>{true});
    // The session task runs before the ready callback, and the fetch was started before it.
    EXPECT_EQ(sessionsWhenReady, 1);
    EXPECT_TRUE(fetchStartedWhenReady);
    EXPECT_EQ(Rows("analytics", "event", "fb_analytics_initialize").size(), 1u);
    EXPECT_EQ(Rows("messaging", "subscription", "TestTopic").size(), 1u);
    EXPECT_TRUE(hole::Services::RemoteConfig().Settings().IsDeveloperMode);
    // Offline: the fetch cannot reach the server and reports false.
    EXPECT_EQ(fetched, std::vector<bool>{false});
    // A missing line has a negative index, which would be smaller than any real one. The check for
    // begin >= 0 is therefore needed before the comparison below means anything.
    const int begin = LogIndex("Tandrel InitializeFirebase");
    EXPECT_GE(begin, 0);
    EXPECT_LT(begin, LogIndex("RemoteConfig configured and ready!"));
    EXPECT_TRUE(LogHas("RemoteConfig Fetch encountered an error.", hole::LogChannel::Message));
}

TEST_F(FirebaseManagerThreads, ThreeAppStartsLeaveThreeSessions) {
    for (int start = 1; start <= 3; ++start) {
        // The old engine goes first, then its worker continuations run out, and only then are the
        // services replaced, so work of one start cannot reach the clients of the next. Settings
        // and stored events are not cleared here, which is what lets the count go 1, 2, 3.
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
        engine = std::make_unique<hole::Engine>();
        Manager().Init();
        Settle();
    }
    EXPECT_EQ(hole::Settings::GetInt("qel_open_session"), 3);
    const auto properties = Rows("analytics", "user_property", "qel_open_session");
    // One row per start, oldest first, so the last one holds the total of the third start, sent as
    // the text "3".
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties.back().parameters["value"], "3");
}

TEST_F(FirebaseManagerThreads, WithAnalyticsOffTheReadyCallbackStillComesAndNoSessionIsCounted) {
    FirebaseManager& manager = Manager(false, true, true);
    manager.Init();
    Settle();
    // Ready means that the dependencies were available and the modules were handled, not that
    // analytics is on. Listeners that need analytics have to ask IsFirebaseAnalyticInitSuccess.
    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_FALSE(manager.IsFirebaseAnalyticInitSuccess());
    EXPECT_EQ(hole::Settings::GetInt("qel_open_session"), 0);
    EXPECT_TRUE(Rows("analytics", "", "").empty());
    // Even after a finished Init the event is discarded, because the analytics module did not come
    // up.
    manager.LogEvent("dropped");
    EXPECT_TRUE(Rows("analytics", "event", "dropped").empty());
}

TEST_F(FirebaseManagerThreads, UnavailableDependenciesLeaveTheManagerPassive) {
    hole::ServiceSettings settings;
    // Makes the dependency check end with UnavailableOther. It has to be set before Init starts
    // the check.
    settings.SetFlag("dependency_check_fails", true);
    hole::Services::SetSettings(settings);
    FirebaseManager& manager = Manager();
    manager.Init();
    Settle();
    EXPECT_EQ(manager.dependencyStatus.load(), hole::DependencyStatus::UnavailableOther);
    EXPECT_EQ(LogCount("dependencies", hole::LogChannel::Error), 1u);
    EXPECT_TRUE(LogHas(": 7", hole::LogChannel::Error));
    EXPECT_FALSE(LogHas("Tandrel InitializeFirebase", hole::LogChannel::Message));
    // The ready callback is not called with false here, it is not called at all. A listener that
    // waits for it gets no sign of the failure except the error in the log.
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(hole::Settings::GetInt("qel_open_session"), 0);
}

TEST_F(FirebaseManagerThreads, EventsAreDroppedUntilAnalyticsIsOnAndDictionariesKeepTheirOrder) {
    FirebaseManager& manager = Manager(true, false, false);
    manager.LogEvent("too early");
    manager.Init();
    Settle();
    // Searched under the name an accepted event would have been stored with: "too early" becomes
    // "too_early". Searching for the raw name would find nothing even if the event had been sent.
    EXPECT_TRUE(Rows("analytics", "event", "too_early").empty());
    // An early event is not treated as an error, so no error line mentions it.
    EXPECT_FALSE(LogHas("too", hole::LogChannel::Error));

    FirebaseManager::EventParameters para;
    // One entry for each kind of value, with keys that need their blanks and hyphens replaced.
    para["long value"] = std::int64_t{5};
    para["double-value"] = 0.5;
    para["float"] = 0.25f;
    para["int"] = std::int32_t{7};
    para["flag"] = true;
    para["missing"] = nullptr;
    para["text"] = std::string("abc");
    manager.LogEvent("level end-screen", para);
    const auto rows = Rows("analytics", "event", "level_end_screen");
    ASSERT_EQ(rows.size(), 1u);
    // The 64-bit integer, the double and the float stay numbers, while the 32-bit integer and the
    // bool arrive as the texts "7" and "True", and the null entry is left out. Keys keep the order
    // of insertion: sorted by name, "double_value" would come first. 0.5 and 0.25 are exact in
    // binary, so the float gains no stray digits when widened.
    EXPECT_EQ(rows[0].parameters.dump(),
              R"({"long_value":5,"double_value":0.5,"float":0.25,"int":"7","flag":"True","text":"abc"})");

    // An empty dictionary does not suppress the event; it is stored without parameters.
    manager.LogEvent("plain", FirebaseManager::EventParameters{});
    const auto plain = Rows("analytics", "event", "plain");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(plain[0].parameters.empty());

    // A failure of the client is logged, never thrown.
    EXPECT_NO_THROW(manager.LogEvent(""));
    EXPECT_TRUE(LogHas("failed", hole::LogChannel::Error));
}

// The function is static and needs no engine, so this test uses no fixture. Blank means the space
// character alone: in "\t-" the tab stays and the hyphen changes. Dots and capitals pass through
// too.
TEST(FirebaseManagerNames, ValidateFirebaseNameReplacesBlanksAndHyphensOnly) {
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("a b-c"), "a_b_c");
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("Level_Complete.2"), "Level_Complete.2");
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("\t-"), "\t_");
}

TEST_F(FirebaseManagerThreads, TheFetchReportFollowsTheOutcomeOfTheFetch) {
    using hole::FetchFailureReason;
    using hole::FetchStatus;
    // `finish` selects how the fetch task ends, while `status` and `reason` are what the client's
    // Info() says afterwards. The two are independent, and `reported` follows the task: a
    // completed task reports true even when the status is Pending or Failure, and only a faulted
    // or canceled one reports false.
    struct Case {
        const char* name;
        int finish;  // 0 completes, 1 faults, 2 is canceled
        FetchStatus status;
        FetchFailureReason reason;
        bool reported;
        int activations;
        const char* line;
    };
    // Activation needs both a completed task and the status Success. The last two rows carry
    // Success on purpose: with 0 activations they show that the status does not count when the
    // task itself failed.
    const Case cases[] = {
        {"success", 0, FetchStatus::Success, FetchFailureReason::None, true, 1,
         "RemoteConfig Remote data loaded and ready (last fetch time 2027-01-15T08:00:00Z)."},
        {"pending", 0, FetchStatus::Pending, FetchFailureReason::None, true, 0,
         "RemoteConfig Latest Fetch call still pending."},
        {"throttled", 0, FetchStatus::Failure, FetchFailureReason::Throttled, true, 0,
         "RemoteConfig Fetch throttled until 2027-01-15T08:01:30Z"},
        {"refused", 0, FetchStatus::Failure, FetchFailureReason::Error, true, 0,
         "RemoteConfig Fetch failed for unknown reason"},
        {"faulted", 1, FetchStatus::Success, FetchFailureReason::None, false, 0,
         "RemoteConfig Fetch encountered an error."},
        {"canceled", 2, FetchStatus::Success, FetchFailureReason::None, false, 0,
         "RemoteConfig Fetch canceled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so the log and the reports of the previous
        // case must go, or an old line could satisfy this case.
        hole::Log::ClearRecent();
        fetched.clear();
        // A new client brings a new, unfinished task; the one from the previous case has already
        // ended.
        auto config = std::make_shared<servicetest::ScriptedRemoteConfig>();
        hole::Services::SetRemoteConfig(config);
        // Wall-clock times: 2027-01-15 08:00:00 UTC, and 90 s later.
        config->SetInfo({1'800'000'000.5, c.status, c.reason, 1'800'000'090.0});
        FirebaseManager& manager = Manager(false, false, true);
        manager.remoteConfigFetchTimeExpire = 2.0f;
        // Called without Init, so neither the dependency check nor the other modules take part.
        manager.FetchRemoteDataData(true);
        Settle(1);
        EXPECT_TRUE(fetched.empty());  // nothing before the fetch ends
        if (c.finish == 0) config->Fetch().SetResult({});
        if (c.finish == 1) config->Fetch().SetError("server unreachable");
        if (c.finish == 2) config->Fetch().SetCanceled();
        Settle();
        EXPECT_EQ(fetched, std::vector<bool>{c.reported});
        EXPECT_EQ(config->Activations(), c.activations);
        // The expiry is given to the manager in hours and to the client in seconds: 2.0 * 3600 =
        // 7200.
        EXPECT_EQ(config->ExpirySeconds(), 7200.0);
        EXPECT_GE(LogIndex(c.line), 0);
        hole::Destroy(&manager.gameObject());
        engine->Step();
    }
}

TEST_F(FirebaseManagerThreads, AFetchThatEndsAfterTheManagerIsGoneStillReports) {
    auto config = std::make_shared<servicetest::ScriptedRemoteConfig>();
    hole::Services::SetRemoteConfig(config);
    // With Success the continuation has to activate the values, so this also covers activation
    // without a manager.
    config->SetInfo({1.0, hole::FetchStatus::Success, hole::FetchFailureReason::None, 0.0});
    FirebaseManager& manager = Manager(true, true, true);
    manager.Init();
    Settle();
    ASSERT_EQ(config->Fetches(), 1);
    // Destroyed at once, not at the end of a step, so the manager is certainly gone when the fetch
    // completes. The continuation must not depend on the object.
    hole::DestroyImmediate(&manager.gameObject());
    config->Fetch().SetResult({});
    Settle();
    EXPECT_EQ(fetched, std::vector<bool>{true});
    EXPECT_EQ(config->Activations(), 1);
}

TEST_F(FirebaseManagerThreads, MessagingHandlersOnlyLogAndNeverTheToken) {
    hole::Message message;
    message.From = "publisher";
    message.Notification = hole::MessageNotification{"Hello", "New levels"};
    message.Link = "https://example.invalid/levels";
    message.Data = {{"b", "2"}, {"a", "1"}};
    FirebaseManager::OnMessageReceived(message);
    std::vector<std::string> texts;
    for (const auto& line : hole::Log::Recent()) texts.push_back(line.text);
    // Compares the entire log, so an extra line fails too. "b" before "a" shows that the data
    // entries are printed as they arrived, not sorted.
    EXPECT_EQ(texts, (std::vector<std::string>{"title: Hello", "body: New levels", "from: publisher",
                                               "link: https://example.invalid/levels", "data:", "  b: 2",
                                               "  a: 1"}));
    hole::Log::ClearRecent();
    FirebaseManager::OnTokenReceived("secret-token-value");
    EXPECT_FALSE(LogHas("secret-token-value", hole::LogChannel::Message));
    // One line in total: the arrival of a token is still recorded.
    EXPECT_EQ(hole::Log::Recent().size(), 1u);
}

}  // namespace

namespace {

// Answers the dependency check and throws something that is not a std::exception for every event.
class ThrowingAnalytics : public hole::AnalyticsClient {
public:
    // The task is already complete, so Init proceeds to switch analytics on with this client.
    hole::Task<hole::DependencyStatus> CheckAndFixDependenciesAsync() override {
        return hole::CompletedTask(hole::DependencyStatus::Available);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsAnalyticsCollectionEnabled() const override { return enabled_; }
    // An int slips past a handler for std::exception, so the manager needs a catch-all handler to
    // pass.
    void LogEvent(std::string_view) override { throw 42; }
    void LogEvent(std::string_view, const std::vector<hole::AnalyticsParameter>&) override { throw 42; }
    void SetUserProperty(std::string_view, std::string_view) override {}

private:
    bool enabled_ = false;
};

TEST_F(FirebaseManagerThreads, AnyFailureOfTheClientWhileLoggingIsCaughtAndLogged) {
    hole::Services::SetAnalytics(std::make_shared<ThrowingAnalytics>());
    FirebaseManager& manager = Manager(true, false, false);
    manager.Init();
    Settle();
    // Init logs an event of its own, which throws here as well, and initialization must still
    // count as successful.
    ASSERT_TRUE(manager.IsFirebaseAnalyticInitSuccess());
    EXPECT_NO_THROW(manager.LogEvent("level_start"));
    // Goes through the overload with parameters, which needs the same protection as the plain one.
    EXPECT_NO_THROW(manager.LogEvent("level_start", {hole::AnalyticsParameter("n", std::int64_t{1})}));
    // The event name is part of the searched text, so the failure of the event logged by Init is
    // not counted: two calls, two lines.
    EXPECT_EQ(LogCount("Logging the analytics event 'level_start' failed: unknown exception"), 2u);
}

}  // namespace
