#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HoleProcess.h"
#include "app/RegisterTypes.h"
#include "leveltool/LevelPlay.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using hole::test::RunHole;

namespace {

fs::path MakeTempDir() {
    return hole::test::MakeTempDir("hole-levels");
}

// One level template of the game's list played to its end from a fresh data folder.
std::string PlayTemplate(int index, const std::string& mode) {
    const fs::path data = MakeTempDir();
    const hole::test::ProcessResult result =
        RunHole("--headless " + mode + " --template " + std::to_string(index) + " --levels 1 --data-dir " +
                data.string());
    fs::remove_all(data);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

std::string Outcome(int index, const std::string& output) {
    const std::string prefix = "(template " + std::to_string(index) + "): ";
    const std::size_t at = output.find(prefix);
    if (at == std::string::npos) return "no level line";
    const std::size_t start = at + prefix.size();
    return output.substr(start, output.find(' ', start) - start);
}

// Every template of the game's list: the indices of the level generator's `Levels` in the game scene.
std::vector<int> GameListTemplates(int from = 0) {
    std::ifstream in(hole::test::SourceDir() / "assets" / "scenes" / "game.json");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::size_t count = 0;
    std::vector<const nlohmann::json*> pending{&doc};
    while (!pending.empty() && count == 0) {
        const nlohmann::json& node = *pending.back();
        pending.pop_back();
        if (node.is_object() && node.value("type", "") == "LevelGenerator" && node.contains("Levels"))
            count = node["Levels"].size();
        if (node.is_structured())
            for (const nlohmann::json& child : node) pending.push_back(&child);
    }
    std::vector<int> templates;
    for (int k = from; k < static_cast<int>(count); ++k) templates.push_back(k);
    return templates;
}

std::string TemplateName(const ::testing::TestParamInfo<int>& info) {
    return "Template" + std::to_string(info.param);
}

// The pilot wins every template of the list and holding all the way loses it.
class LevelsPlay : public ::testing::TestWithParam<int> {};

TEST_P(LevelsPlay, ThePilotWinsIt) {
    const std::string output = PlayTemplate(GetParam(), "--autoplay");
    EXPECT_EQ(Outcome(GetParam(), output), "won") << output;
}

TEST_P(LevelsPlay, HoldingAllTheWayLosesIt) {
    const std::string output = PlayTemplate(GetParam(), "--autoplay=hold");
    EXPECT_EQ(Outcome(GetParam(), output), "failed") << output;
}

INSTANTIATE_TEST_SUITE_P(GameList, LevelsPlay, ::testing::ValuesIn(GameListTemplates()), TemplateName);

// The same templates with the first touch coming 0, 0.5, 1, 2 and 3 s after the level appears:
// followers and trains run from the start, so a late touch meets them at another phase. One
// process per template plays every delay with the pilot and holding.
class LevelsFromAnyStart : public ::testing::TestWithParam<int> {};

TEST_P(LevelsFromAnyStart, ThePilotWinsAndHoldingLosesWhateverTheFirstTouchsDelay) {
    const std::string output = PlayTemplate(GetParam(), "--start-delays 0,0.5,1,2,3");
    // Each run announces itself, then its level line follows.
    const std::string runTag = ": template " + std::to_string(GetParam()) + ", first touch after ";
    int runs = 0;
    for (std::size_t at = output.find(runTag); at != std::string::npos; at = output.find(runTag, at + 1)) {
        ++runs;
        const std::size_t lineEnd = output.find('\n', at);
        const std::string run = output.substr(at + runTag.size(), lineEnd - at - runTag.size());
        const bool pilot = run.find("pilot") != std::string::npos;
        EXPECT_EQ(Outcome(GetParam(), output.substr(lineEnd)), pilot ? "won" : "failed")
            << "first touch after " << run;
    }
    EXPECT_EQ(runs, 10) << output;
}

INSTANTIATE_TEST_SUITE_P(GameList, LevelsFromAnyStart, ::testing::ValuesIn(GameListTemplates()),
                         TemplateName);

// A run still going at --run-limit after its first touch is stopped and said to be so, and the next
// one starts (a pilot can wait for ever before a danger that never leaves its way). On the first
// level the pilot needs more than 10 s and holding fails about 5 s after the first touch, so with the
// touch 6 s late the held run ends only if the limit counts from the touch.
TEST(StartDelayRuns, ARunNotEndedAtTheLimitIsStoppedAndTheNextOneStarts) {
    const std::string output = PlayTemplate(0, "--start-delays 0,6 --run-limit 10");
    std::vector<std::string> outcomes;
    const std::string levelTag = "level 1 (template 0): ";
    for (std::size_t at = output.find(levelTag); at != std::string::npos;
         at = output.find(levelTag, at + 1)) {
        const std::size_t start = at + levelTag.size();
        const std::string line = output.substr(start, output.find('\n', start) - start);
        outcomes.push_back(line.substr(0, line.find(" after")));
    }
    const std::vector<std::string> expected = {"did not end within 10 s", "failed", "did not end within 10 s",
                                               "failed"};
    EXPECT_EQ(outcomes, expected) << output;
}

// From the third level on, a hole played well up to 0, 10, 20, 30, 40 or 50 % of its path and held
// from there on loses: the dangers threaten along the path, not only by the finish. One process per
// template plays the six shares, as `hole-level play --hold-from` does.
class LevelsHeldLate : public ::testing::TestWithParam<int> {};

TEST_P(LevelsHeldLate, HoldingFromAnyShareUpToHalfWayLosesIt) {
    hole::Log::SetEchoToStderr(false);
    hole_app::RegisterAllTypes();
    const level_tool::PlayOptions options;
    const std::vector<level_tool::PlayRequest> levels = level_tool::PlayRequests({}, options);
    ASSERT_LT(static_cast<std::size_t>(GetParam()), levels.size());
    for (float share : {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}) {
        const level_tool::RunOutcome run =
            level_tool::PlayOnce(levels[static_cast<std::size_t>(GetParam())],
                                 {hole_app::AutoplayMode::Pilot, share}, options, {});
        EXPECT_TRUE(run.error.empty()) << run.error;
        EXPECT_TRUE(run.ended && !run.won)
            << "held from " << 100 * share << "% of the path: " << (run.ended ? "won" : "no end");
        EXPECT_GE(run.progress, share) << "it failed before it started holding";
    }
    hole::Log::SetEchoToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(GameList, LevelsHeldLate, ::testing::ValuesIn(GameListTemplates(2)), TemplateName);

// The README's pictures (docs/screenshots/shots.txt, which `make screenshots` writes into the docs):
// every line must give a frame with something in it. The pictures land in a temporary folder; the
// docs are never written by a test.
struct Shot {
    std::string name;
    std::string options;
};

std::vector<Shot> ReadShots() {
    std::ifstream in(hole::test::SourceDir() / "docs" / "screenshots" / "shots.txt");
    std::vector<Shot> shots;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Shot shot;
        if (!(words >> shot.name) || shot.name.front() == '#') continue;
        std::getline(words, shot.options);
        shots.push_back(shot);
    }
    return shots;
}

TEST(Screenshots, EveryListedPictureShowsAPlayedFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const std::vector<Shot> shots = ReadShots();
    ASSERT_FALSE(shots.empty()) << "docs/screenshots/shots.txt lists no picture";
    const fs::path folder = MakeTempDir();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const fs::path file = folder / shot.name;
        const hole::test::ProcessResult result = RunHole(shot.options + " --screenshot " + file.string() +
                                                         " --data-dir " + (folder / "data").string());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        ASSERT_TRUE(fs::exists(file)) << result.output;
        EXPECT_GT(fs::file_size(file), 10000u) << "a frame with the level in it, not an empty image";
    }
    fs::remove_all(folder);
}

}  // namespace
