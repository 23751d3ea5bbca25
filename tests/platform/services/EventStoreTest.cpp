/*
 * Checks a store that keeps named events with JSON parameters in a file. A test opens a store in a
 * temporary folder, records rows and reads them back through Events, Count or Latest, sometimes
 * with a second store on the same file to show that the rows reached the disk. Record needs an
 * open store and throws ServiceError without one. Opening a damaged file moves it aside and starts
 * afresh, while a path that cannot be opened makes Open fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/services/EventStore.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

using testsupport::TempDataFolder;
using testsupport::WriteFile;

class EventStoreTest : public ::testing::Test {
protected:
    EventStoreTest() { Log::SetEchoToStderr(false); }
    ~EventStoreTest() override { Log::SetEchoToStderr(true); }
    std::filesystem::path File() const { return folder_.path() / "events.db"; }
    TempDataFolder folder_;
};

TEST_F(EventStoreTest, RoundTripKeepsParameterOrderAndTypes) {
    EventStore store;
    ASSERT_TRUE(store.Open(File()));
    // ordered_json keeps insertion order; plain json would sort the keys to alpha, mid, zeta and
    // the dump below would not match.
    nlohmann::ordered_json params;
    params["zeta"] = "text";
    params["alpha"] = 5;
    params["mid"] = 0.25;
    store.Record("analytics", "event", "level_start", params);
    store.Record("analytics", "event", "plain");

    const std::vector<StoredEvent> events = store.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].client, "analytics");
    EXPECT_EQ(events[0].kind, "event");
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].parameters.dump(), R"({"zeta":"text","alpha":5,"mid":0.25})");
    EXPECT_GT(events[0].timestamp, 1.6e9);  // Unix seconds, not engine seconds
    EXPECT_EQ(events[1].parameters.dump(), "{}");
}

TEST_F(EventStoreTest, QueriesFilterByClientKindAndName) {
    EventStore store;
    ASSERT_TRUE(store.Open(File()));
    store.Record("analytics", "event", "a");
    store.Record("analytics", "user_property", "a", {{"value", "1"}});
    store.Record("attribution", "event", "a");
    store.Record("analytics", "event", "b");
    store.Record("analytics", "user_property", "a", {{"value", "2"}});

    // Four of the five rows are named "a". An empty query field matches everything, so the next
    // line finds the four analytics rows whatever their kind or name; all three fields together
    // leave one.
    EXPECT_EQ(store.Count("a"), 4u);
    EXPECT_EQ(store.Count(EventQuery{"analytics", "", ""}), 4u);
    EXPECT_EQ(store.Count(EventQuery{"analytics", "event", "a"}), 1u);
    EXPECT_EQ(store.Count(EventQuery{"", "", "nothing"}), 0u);
    // Two rows match, with values 1 and 2; the one recorded later wins.
    const auto latest = store.Latest(EventQuery{"analytics", "user_property", "a"});
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->parameters["value"], "2");
    store.Clear();
    EXPECT_EQ(store.Count(EventQuery{}), 0u);
}

TEST_F(EventStoreTest, RowsSurviveReopening) {
    {
        // Destroyed at the end of this block, so the second store has to find the row in the file.
        EventStore store;
        ASSERT_TRUE(store.Open(File()));
        store.Record("game_analytics", "progression", "Start:lvl_0");
    }
    EventStore again;
    ASSERT_TRUE(again.Open(File()));
    EXPECT_EQ(again.Count("Start:lvl_0"), 1u);
}

TEST_F(EventStoreTest, ACorruptFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
    const std::string garbage(4096, 'x');  // not a database
    WriteFile(File(), garbage);
    // Messages left by earlier tests could otherwise satisfy the log checks below.
    Log::ClearRecent();
    {
        EventStore store;
        ASSERT_TRUE(store.Open(File()));
        EXPECT_TRUE(Log::RecentContains("is not a usable event store", LogChannel::Warning));
        EXPECT_TRUE(Log::RecentContains("events.db.corrupt-1", LogChannel::Warning));
        store.Record("analytics", "event", "after");
        EXPECT_EQ(store.Count("after"), 1u);
    }
    const std::filesystem::path aside = folder_.path() / "events.db.corrupt-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    std::ifstream kept(aside, std::ios::binary);
    // Compared byte for byte: setting the file aside must not alter it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
    // The fresh store is a real one: the next run finds its rows.
    EventStore again;
    ASSERT_TRUE(again.Open(File()));
    EXPECT_EQ(again.Count("after"), 1u);
}

// The insert statement is kept between rows: after the store is opened again (at another file, after
// a close, over a corrupt file that goes aside) rows must land in the file open now.
TEST_F(EventStoreTest, RowsGoToTheFileOpenNowAfterEveryReopening) {
    const std::filesystem::path other = folder_.path() / "other.db";
    const std::filesystem::path broken = folder_.path() / "broken.db";
    WriteFile(broken, std::string(4096, 'x'));
    EventStore store;
    ASSERT_TRUE(store.Open(File()));
    store.Record("analytics", "event", "first");
    // Opened with no Close first: the store must let go of the first file, or "second" would land
    // there.
    ASSERT_TRUE(store.Open(other));
    store.Record("analytics", "event", "second");
    store.Close();
    EXPECT_THROW(store.Record("analytics", "event", "closed"), ServiceError);
    // Reopening must add to the existing rows: "first" is still there and "third" follows it.
    ASSERT_TRUE(store.Open(File()));
    store.Record("analytics", "event", "third");
    ASSERT_TRUE(store.Open(broken));
    store.Record("analytics", "event", "fourth");
    store.Close();

    const struct {
        std::filesystem::path file;
        std::vector<std::string> names;
    } expected[] = {{File(), {"first", "third"}}, {other, {"second"}}, {broken, {"fourth"}}};
    for (const auto& e : expected) {
        EventStore reader;
        ASSERT_TRUE(reader.Open(e.file));
        std::vector<std::string> names;
        for (const StoredEvent& event : reader.Events()) names.push_back(event.name);
        EXPECT_EQ(names, e.names) << e.file;
    }
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "broken.db.corrupt-1"));
}

TEST_F(EventStoreTest, AFileThatCannotBeOpenedNowIsLeftAloneAndRecordThrows) {
    const std::filesystem::path path = folder_.path() / "dir.db";  // a folder where the file should be
    std::filesystem::create_directory(path);
    EventStore store;
    Log::ClearRecent();
    // Unlike a file full of garbage, a folder is not treated as corrupt: Open fails, logs an error
    // and renames nothing.
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(Log::RecentContains("dir.db", LogChannel::Error));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".corrupt-1"));
    EXPECT_FALSE(store.IsOpen());
    // Without an open file, writing throws but reading just gives an empty list.
    EXPECT_THROW(store.Record("analytics", "event", "x"), ServiceError);
    EXPECT_TRUE(store.Events().empty());
}

TEST_F(EventStoreTest, NonObjectParametersAreRefused) {
    EventStore store;
    ASSERT_TRUE(store.Open(File()));
    // Parameters must be a JSON object; an array is refused before anything is stored, hence the
    // zero count.
    EXPECT_THROW(store.Record("analytics", "event", "x", nlohmann::ordered_json::array({1, 2})),
                 ServiceError);
    EXPECT_EQ(store.Count("x"), 0u);
}

TEST(EventStoreThreads, RecordsFromManyThreadsAreAllKept) {
    TempDataFolder folder;
    EventStore store;
    ASSERT_TRUE(store.Open(folder.path() / "events.db"));
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // The threads share one store with no lock here, so Record itself has to cope with
        // concurrent calls. t is captured by value because the loop goes on changing it.
        writers.emplace_back([&store, t] {
            // Appended, not `"e" + ...`: GCC 12 reports a false -Wrestrict for that form.
            std::string name = "e";
            name += std::to_string(t);
            for (int i = 0; i < 25; ++i) store.Record("analytics", "event", name);
        });
    }
    for (auto& w : writers) w.join();
    // Four threads times 25 rows make 100; a name such as "e2" belongs to one thread and so has
    // 25.
    EXPECT_EQ(store.Count(EventQuery{"analytics", "event", ""}), 100u);
    EXPECT_EQ(store.Count("e2"), 25u);
}

}  // namespace
}  // namespace hole
