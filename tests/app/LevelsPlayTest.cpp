#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HoleProcess.h"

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

// Templates the pilot is proven to win and holding is proven to lose (see docs/levels.md).
class LevelsPlay : public ::testing::TestWithParam<int> {};

TEST_P(LevelsPlay, ThePilotWinsIt) {
    const std::string output = PlayTemplate(GetParam(), "--autoplay");
    EXPECT_EQ(Outcome(GetParam(), output), "won") << output;
}

TEST_P(LevelsPlay, HoldingAllTheWayLosesIt) {
    const std::string output = PlayTemplate(GetParam(), "--autoplay=hold");
    EXPECT_EQ(Outcome(GetParam(), output), "failed") << output;
}

INSTANTIATE_TEST_SUITE_P(GameList, LevelsPlay, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Template" + std::to_string(info.param);
                         });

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

// Templates that hold for every delay (docs/levels.md has the table of the rest).
INSTANTIATE_TEST_SUITE_P(GameList, LevelsFromAnyStart, ::testing::Values(2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Template" + std::to_string(info.param);
                         });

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
