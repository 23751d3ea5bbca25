#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "app/HoleProcess.h"
#include "platform/services/EventStore.h"
#include "platform/storage/Settings.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeTempFolder(const char* name) {
    return hole::test::MakeTempDir(name);
}

// A sanitizer report, a crash or a hang: anything but a clean exit.
void ExpectCleanExit(const hole::test::ProcessResult& result, const std::string& what) {
    EXPECT_EQ(result.exitCode, 0) << what << "\n" << result.output;
    for (const char* report : {"Sanitizer", "runtime error", "Segmentation"})
        EXPECT_EQ(result.output.find(report), std::string::npos) << what << "\n" << result.output;
}

// Short runs of the start-up scene end while the services' workers are busy: the dependency check,
// the first events and a remote fetch held back for two seconds are all still out at the exit.
class ExitThreads : public ::testing::Test {
protected:
    ExitThreads() : root_(MakeTempFolder("hole-exit")) {
        std::ofstream(root_ / "slow_fetch.json") << R"({"remote_config_fetch_latency_ms": 2000})";
    }
    ~ExitThreads() override { fs::remove_all(root_); }

    // Runs `count` short sessions, `parallel` at a time; session i stops after frames(i) frames.
    template <class Frames>
    std::vector<hole::test::ProcessResult> RunSessions(int count, int parallel, Frames frames,
                                                       const std::string& environment) {
        std::vector<hole::test::ProcessResult> results(static_cast<std::size_t>(count));
        for (int first = 0; first < count; first += parallel) {
            std::vector<std::future<void>> running;
            for (int i = first; i < std::min(count, first + parallel); ++i) {
                running.push_back(std::async(std::launch::async, [&, i] {
                    const fs::path data = root_ / ("data" + std::to_string(i));
                    results[static_cast<std::size_t>(i)] = hole::test::RunHole(
                        // --verbose: the service lines this suite reads go to stderr too.
                        "--headless --verbose --frames " + std::to_string(frames(i)) + " --data-dir " +
                            data.string(),
                        environment);
                }));
            }
            for (auto& run : running) run.get();
        }
        return results;
    }
    std::string SlowFetch() const { return "HOLE_SERVICES_CONFIG=" + (root_ / "slow_fetch.json").string(); }

    fs::path root_;
};

TEST_F(ExitThreads, RunsEndingAfterOneToEighteenFramesWithASlowFetchExitCleanly) {
    const auto results = RunSessions(
        18, 6, [](int i) { return i + 1; }, SlowFetch());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string what = "--frames " + std::to_string(i + 1);
        ExpectCleanExit(results[i], what);
        // The fetch still waiting is canceled at the exit and reported like any failed fetch.
        EXPECT_NE(results[i].output.find("RemoteConfig Fetch canceled."), std::string::npos) << what;
        EXPECT_NE(results[i].output.find("GameInitialManager->OnRemoteConfigFetchComplete:False"),
                  std::string::npos)
            << what << "\n"
            << results[i].output;
    }
}

TEST_F(ExitThreads, ManyOneFrameRunsExitCleanly) {
    const auto results = RunSessions(
        48, 12, [](int) { return 1; }, "");
    for (std::size_t i = 0; i < results.size(); ++i) ExpectCleanExit(results[i], "run " + std::to_string(i));
}

// The app start is counted even when the run ends in the frame whose worker queued the count.
TEST_F(ExitThreads, AOneFrameRunStillCountsTheAppStart) {
    const fs::path data = root_ / "one";
    const auto result = hole::test::RunHole("--headless --verbose --frames 1 --data-dir " + data.string());
    ExpectCleanExit(result, "--frames 1");
    hole::EventStore events;
    ASSERT_TRUE(events.Open(data / "events.db"));
    EXPECT_EQ(events.Count("fb_analytics_initialize"), 1u);
    hole::EventQuery session;
    session.kind = "user_property";
    session.name = "qel_open_session";
    const auto property = events.Latest(session);
    ASSERT_TRUE(property.has_value()) << result.output;
    EXPECT_EQ(property->parameters.dump(), R"({"value":"1"})");
    events.Close();
    ASSERT_TRUE(hole::Settings::Open(data / "settings.db"));
    EXPECT_EQ(hole::Settings::GetInt("qel_open_session"), 1);
    hole::Settings::Close();
}

}  // namespace
