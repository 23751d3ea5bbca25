/*
 * Checks two clients that report into an event store: one for attribution and one for game
 * progression. The attribution client keeps its start-up values readable and logs problems instead
 * of throwing, so a failed report cannot interrupt its caller. The progression client drops events
 * until Initialize has been called. The developer key must show up neither in the stored
 * parameters nor in the log.
 */
#include <gtest/gtest.h>

#include "platform/services/LocalAttributionClient.h"
#include "platform/services/LocalGameAnalyticsClient.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

class AttributionTest : public testsupport::ServicesTest {
protected:
    AttributionTest() { EXPECT_TRUE(store_->Open(folder_.path() / "events.db")); }
    std::shared_ptr<EventStore> store_ = std::make_shared<EventStore>();
};

TEST_F(AttributionTest, StartUpStateAndReportsAreRecorded) {
    LocalAttributionClient client(store_);
    client.SetDeveloperKey("KEY-not-logged");
    client.SetAppId("com.example.game");
    client.Start("KEY-not-logged", "AppsFlyerTrackerCallbacks");
    client.GetConversionData("StartUp");
    client.TrackAppLaunch();
    client.TrackRichEvent("af_open_session", {{"af_count", "1"}});
    client.TrackRichEvent("custom", {{"z", "1"}, {"a", "2"}});

    EXPECT_TRUE(client.IsStarted());
    EXPECT_EQ(client.DeveloperKey(), "KEY-not-logged");
    EXPECT_EQ(client.AppId(), "com.example.game");
    EXPECT_EQ(client.CallbackObject(), "AppsFlyerTrackerCallbacks");
    EXPECT_EQ(client.ConversionDataObject(), "StartUp");
    EXPECT_EQ(store_->Count(EventQuery{"attribution", "launch", "app_launch"}), 1u);
    const auto open = store_->Latest(EventQuery{"attribution", "event", "af_open_session"});
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->parameters.dump(), R"({"af_count":"1"})");
    // "z" still comes before "a": the parameters keep the order in which they were given and are
    // not sorted. The empty query fields match anything, so the lookup goes by name alone.
    EXPECT_EQ(store_->Latest(EventQuery{"", "", "custom"})->parameters.dump(), R"({"z":"1","a":"2"})");
    // The key went in twice, through SetDeveloperKey and through Start, so every record and every
    // recent log line is searched for it.
    for (const StoredEvent& event : store_->Events()) {
        EXPECT_EQ(event.parameters.dump().find("KEY-not-logged"), std::string::npos);
    }
    for (const LogLine& line : Log::Recent()) EXPECT_EQ(line.text.find("KEY-not-logged"), std::string::npos);
}

TEST_F(AttributionTest, NamelessEventAndClosedStoreAreReportedNotThrown) {
    LocalAttributionClient client(store_);
    client.TrackRichEvent("", {});
    EXPECT_EQ(store_->Count(EventQuery{}), 0u);
    EXPECT_TRUE(Log::RecentContains("without a name", LogChannel::Warning));
    // This client gets a store that was never opened, so the write fails. The failure has to
    // appear in the log as an error while the call returns normally.
    LocalAttributionClient offline(std::make_shared<EventStore>());
    EXPECT_NO_THROW(offline.TrackRichEvent("af_open_session", {{"af_count", "1"}}));
    EXPECT_TRUE(Log::RecentContains("not recorded", LogChannel::Error));
}

TEST_F(AttributionTest, GameAnalyticsRecordsProgressionEventsOnlyOnceInitialised) {
    LocalGameAnalyticsClient client(store_, "game-key", "secret-key");
    // An event sent too early is dropped, not kept for later: after Initialize and a second Start,
    // "Start:lvl_0" is counted once.
    client.AddProgressionEvent(ProgressionStatus::Start, "lvl_0");
    EXPECT_EQ(store_->Count(EventQuery{}), 0u);
    EXPECT_TRUE(Log::RecentContains("not initialised", LogChannel::Warning));

    client.Initialize();
    EXPECT_TRUE(client.IsInitialized());
    client.AddProgressionEvent(ProgressionStatus::Start, "lvl_0");
    client.AddProgressionEvent(ProgressionStatus::Complete, "lvl_0");
    client.AddProgressionEvent(ProgressionStatus::Complete, "lvl_0");
    client.AddProgressionEvent(ProgressionStatus::Fail, "lvl_1");
    // This call and the next must leave no record, one for its undefined status and the other for
    // its empty level name. Of the six calls since Initialize, four remain.
    client.AddProgressionEvent(ProgressionStatus::Undefined, "lvl_1");
    client.AddProgressionEvent(ProgressionStatus::Fail, "");

    EXPECT_EQ(store_->Count(EventQuery{"game_analytics", "progression", ""}), 4u);
    // Records are named status, colon, level. Completing the same level twice gives two records,
    // so repeats are not merged.
    EXPECT_EQ(store_->Count("Complete:lvl_0"), 2u);
    EXPECT_EQ(store_->Count("Start:lvl_0"), 1u);
    const auto fail = store_->Latest(EventQuery{"", "", "Fail:lvl_1"});
    ASSERT_TRUE(fail.has_value());
    EXPECT_EQ(fail->parameters.dump(), R"({"status":"Fail","progression01":"lvl_1"})");
}

TEST_F(AttributionTest, GameAnalyticsWithoutKeysStartsAndWarns) {
    LocalGameAnalyticsClient client(store_, "", "");
    // Missing keys bring a warning but do not stop the start, so IsInitialized must still turn
    // true.
    client.Initialize();
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_TRUE(Log::RecentContains("key missing", LogChannel::Warning));
}

}  // namespace
}  // namespace hole
