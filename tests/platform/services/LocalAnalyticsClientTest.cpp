/*
 * Checks that analytics events and user properties end up in the event store with their types and
 * order intact, and that bad names or an unopened store reach the caller as ServiceError. The
 * dependency check is a task that finishes away from the calling thread, and its continuations may
 * log through the same client. The fixture gives each test an open store in a temporary folder.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/services/LocalAnalyticsClient.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

class LocalAnalyticsClientTest : public testsupport::ServicesTest {
protected:
    LocalAnalyticsClientTest() { EXPECT_TRUE(store_->Open(folder_.path() / "events.db")); }
    std::shared_ptr<EventStore> store_ = std::make_shared<EventStore>();
};

TEST_F(LocalAnalyticsClientTest, EventsAreRecordedWithTypedParametersInOrder) {
    LocalAnalyticsClient client(store_, false);
    client.LogEvent("fb_analytics_initialize");
    client.LogEvent("level", {{"score", std::int64_t{5}}, {"ratio", 0.5}, {"name", "lvl_3"}});

    const auto events = store_->Events(EventQuery{"analytics", "event", ""});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "fb_analytics_initialize");
    EXPECT_EQ(events[0].parameters.dump(), "{}");
    // Comparing the dumped text fixes the order of the parameters as well as their types: 5 stays
    // a whole number, 0.5 a fraction and the name a quoted string.
    EXPECT_EQ(events[1].parameters.dump(), R"({"score":5,"ratio":0.5,"name":"lvl_3"})");
    EXPECT_TRUE(events[1].parameters["score"].is_number_integer());
}

TEST_F(LocalAnalyticsClientTest, UserPropertiesAreRecordedAsText) {
    LocalAnalyticsClient client(store_, false);
    client.SetUserProperty("qel_open_session", "2");
    // Setting the same property again must make the new value the latest one: "3", still as text.
    client.SetUserProperty("qel_open_session", "3");
    const auto latest = store_->Latest(EventQuery{"analytics", "user_property", "qel_open_session"});
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->parameters["value"], "3");
}

TEST_F(LocalAnalyticsClientTest, CollectionOffDropsEventsAndProperties) {
    LocalAnalyticsClient client(store_, false);
    client.SetAnalyticsCollectionEnabled(false);
    client.LogEvent("dropped");
    client.SetUserProperty("p", "1");
    // An empty query matches every record, so zero covers both the dropped event and the dropped
    // property.
    EXPECT_EQ(store_->Count(EventQuery{}), 0u);
    client.SetAnalyticsCollectionEnabled(true);
    client.LogEvent("kept");
    EXPECT_EQ(store_->Count("kept"), 1u);
}

TEST_F(LocalAnalyticsClientTest, FailuresReachTheCallerAsServiceErrors) {
    LocalAnalyticsClient client(store_, false);
    EXPECT_THROW(client.LogEvent(""), ServiceError);
    // The event name is valid here; the empty parameter name alone must be enough to refuse the
    // event.
    EXPECT_THROW(client.LogEvent("e", {{"", "x"}}), ServiceError);
    EXPECT_THROW(client.SetUserProperty("", "x"), ServiceError);
    // This store was never opened, so it cannot record anything. The caller must learn of that
    // through ServiceError too.
    auto closed = std::make_shared<EventStore>();
    LocalAnalyticsClient offline(closed, false);
    EXPECT_THROW(offline.LogEvent("e"), ServiceError);
}

class AnalyticsDependencyThreads : public LocalAnalyticsClientTest {};

TEST_F(AnalyticsDependencyThreads, CheckPassesByDefaultAndFailsWhenTheSettingSaysSo) {
    for (const bool fails : {false, true}) {
        LocalAnalyticsClient client(store_, fails);
        const std::thread::id caller = std::this_thread::get_id();
        std::thread::id ranOn;
        // Starts with a status that neither case expects, so a continuation that never ran cannot
        // pass for a result.
        DependencyStatus seen = DependencyStatus::UnavailableInvalid;
        Task<DependencyStatus> check = client.CheckAndFixDependenciesAsync();
        Task<> next = check.ContinueWith([&](const Task<DependencyStatus>& task) {
            ranOn = std::this_thread::get_id();
            seen = task.Result();
        });
        // The wait has to come before ranOn and seen are read: both are plain locals that the
        // continuation writes on another thread, and they must stay alive until it is done.
        ASSERT_TRUE(next.Wait());
        EXPECT_TRUE(next.IsCompletedSuccessfully());
        EXPECT_NE(ranOn, caller);
        EXPECT_EQ(seen, fails ? DependencyStatus::UnavailableOther : DependencyStatus::Available);
        // The numbers are part of the contract as well: 0 for available and 7 for the failure, so
        // reordering the enum would break this.
        EXPECT_EQ(static_cast<int>(seen), fails ? 7 : 0);
    }
}

TEST_F(AnalyticsDependencyThreads, ServicesReadTheSwitchFromTheBuildSettings) {
    ServiceSettings settings;
    // Here the switch travels through the service settings, where the test above passed it to the
    // constructor.
    settings.SetFlag("dependency_check_fails", true);
    Services::SetSettings(settings);
    Task<DependencyStatus> check = Services::Analytics().CheckAndFixDependenciesAsync();
    ASSERT_TRUE(check.Wait());
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableOther);
}

TEST_F(AnalyticsDependencyThreads, EventsLoggedFromAWorkerContinuationAreRecorded) {
    LocalAnalyticsClient client(store_, false);
    // The continuation uses the local client from a worker thread. Waiting for it below keeps the
    // client alive for that long and makes the store's contents ready to check.
    Task<> next = client.CheckAndFixDependenciesAsync().ContinueWith([&](const Task<DependencyStatus>&) {
        client.LogEvent("from_worker");
        client.SetUserProperty("qel_open_session", "1");
    });
    ASSERT_TRUE(next.Wait());
    // An exception from either call would show up here as a failed task, with its text in the
    // message.
    EXPECT_TRUE(next.IsCompletedSuccessfully()) << next.Error();
    EXPECT_EQ(store_->Count("from_worker"), 1u);
}

}  // namespace
}  // namespace hole
