/*
 * Checks the shared access point to the service clients: they are created on first use, can be
 * replaced by a test's own, and go back to the built-in ones on Reset. The built-in clients record
 * into one event database in the data folder, and Pump moves the service clock that timed work
 * depends on. Because this state is global, each test is bracketed by resets, from the fixture or,
 * in the last test, by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Engine.h"
#include "platform/services/LocalAdMediationClient.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/ServicesSystem.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

class ServicesAccessTest : public testsupport::ServicesTest {};

TEST_F(ServicesAccessTest, ClientsAreCreatedOnceAndRecordIntoTheDataFolderStore) {
    AnalyticsClient& first = Services::Analytics();
    EXPECT_EQ(&first, &Services::Analytics());
    first.LogEvent("e");
    Services::GameAnalytics().Initialize();
    Services::GameAnalytics().AddProgressionEvent(ProgressionStatus::Start, "lvl_0");
    Services::Attribution().TrackRichEvent("af_open_session", {{"af_count", "1"}});

    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "events.db"));
    // A second store opens the same file while the services still use theirs, so the events must
    // already be readable by others, with no reset or shutdown first.
    EventStore reader;
    ASSERT_TRUE(reader.Open(folder_.path() / "events.db"));
    EXPECT_EQ(reader.Count("e"), 1u);
    // A progression event is stored under its status and level joined by a colon.
    EXPECT_EQ(reader.Count("Start:lvl_0"), 1u);
    EXPECT_EQ(reader.Count("af_open_session"), 1u);
}

// A test double that counts what game code sends it.
class CountingAnalytics : public AnalyticsClient {
public:
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        return CompletedTask(DependencyStatus::Available);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    bool IsAnalyticsCollectionEnabled() const override { return true; }
    // Both overloads add to the same counter, so a test need not care which one the game code
    // picked.
    void LogEvent(std::string_view) override { ++events; }
    void LogEvent(std::string_view, const std::vector<AnalyticsParameter>&) override { ++events; }
    void SetUserProperty(std::string_view, std::string_view) override {}
    int events = 0;
};

TEST_F(ServicesAccessTest, SubstitutesReplaceTheEmbeddedClientUntilReset) {
    // The test keeps its own reference, so it can read the counter whatever Services does with the
    // client.
    auto counting = std::make_shared<CountingAnalytics>();
    Services::SetAnalytics(counting);
    Services::Analytics().LogEvent("x");
    EXPECT_EQ(counting->events, 1);
    Services::Reset();
    EXPECT_NE(dynamic_cast<LocalAnalyticsClient*>(&Services::Analytics()), nullptr);
}

TEST_F(ServicesAccessTest, PumpCreatesNothingThatWasNotAskedFor) {
    Services::Pump(0.5f);
    // The database file appears only once something needs it; moving the clock alone must not
    // create it.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "events.db"));
    EXPECT_DOUBLE_EQ(Services::Clock()->Now(), 0.5);
}

TEST_F(ServicesAccessTest, TheEngineSystemPumpsTheServicesEveryFrame) {
    Engine engine;
    engine.AddSystem(std::make_unique<ServicesSystem>());
    AdMediationClient& ads = Services::AdMediation();
    ads.Init("key", {"interstitial"});
    ads.LoadInterstitial();
    int ready = 0;
    // Added after the load was requested and still in time, because the ready event is raised by a
    // later pump and not inside LoadInterstitial.
    ads.InterstitialAdReady.Add([&] { ++ready; });
    for (int i = 0; i < 6; ++i) engine.Frame(0.1f);
    // Six frames of 0.1 seconds. The tolerance is needed because 0.1f is not exact and the error
    // adds up.
    EXPECT_NEAR(Services::Clock()->Now(), 0.6, 1e-5);
    EXPECT_EQ(ready, 1);
}

TEST(ServicesThreads, ConcurrentFirstUseFromWorkersGivesOneClient) {
    Log::SetEchoToStderr(false);
    testsupport::TempDataFolder folder;
    Services::Reset();
    // Sized before the threads start, so each one writes only its own slot and the vector never
    // moves; no lock is needed.
    std::vector<AnalyticsClient*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            seen[i] = &Services::Analytics();
            seen[i]->LogEvent("concurrent");
        });
    }
    for (auto& t : threads) t.join();
    for (AnalyticsClient* client : seen) EXPECT_EQ(client, seen[0]);
    // All eight threads log one event each, so a count of 8 shows that none was lost while the
    // client was being created.
    EXPECT_EQ(Services::Events()->Count("concurrent"), seen.size());
    // Done while the folder still exists, since folder is destroyed only when the test returns.
    Services::Reset();
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace hole
