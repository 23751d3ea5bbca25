#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;
using hole::test::RunHole;

namespace {

// What `--print-hash` prints: "steps=N hash=H swallowed=S result=R".
struct Fingerprint {
    int steps = -1;
    std::string hash;
    int swallowed = -1;
    std::string result;
    bool operator==(const Fingerprint&) const = default;
};

// The fixture's fingerprint. It changes when the physics, the game scene or the hole change; the
// failure message then prints the new line to paste here.
const Fingerprint kGolden{333, "80e9f75abff4a918", 19, "won"};

std::string Describe(const Fingerprint& f) {
    return "{" + std::to_string(f.steps) + ", \"" + f.hash + "\", " + std::to_string(f.swallowed) + ", \"" +
           f.result + "\"}";
}

// gtest prints a fingerprint as the line to paste.
[[maybe_unused]] void PrintTo(const Fingerprint& f, std::ostream* out) {
    *out << Describe(f);
}

// The fingerprint line of a run's output, or a fingerprint with steps -1 when there is none.
Fingerprint ParseFingerprint(const std::string& output) {
    std::istringstream lines(output);
    Fingerprint f;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("steps=", 0) != 0) continue;
        char hash[32] = {};
        char result[16] = {};
        if (std::sscanf(line.c_str(), "steps=%d hash=%31s swallowed=%d result=%15s", &f.steps, hash,
                        &f.swallowed, result) != 4)
            return {};
        f.hash = hash;
        f.result = result;
    }
    return f;
}

fs::path Fixture(const char* name) {
    return hole::test::SourceDir() / "tests/app/replay" / name;
}

using hole::test::TempFolder;

// The recorded fixture timeline on the fixture level (both under tests/app/replay) gives the same
// fingerprint in every build: this is the value `make replay-check` also finds in the Debug,
// Release and clang trees.
TEST(ReplayRun, TheFixtureTimelineGivesTheGoldenFingerprint) {
    const std::string command = "--headless --replay " + Fixture("timeline.txt").string() + " --print-hash";
    const auto run = RunHole(command);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Fingerprint found = ParseFingerprint(run.output);
    ASSERT_GE(found.steps, 0) << "no fingerprint line in:\n" << run.output;
    EXPECT_EQ(found, kGolden)
        << "The golden replay changed: found " << Describe(found) << ", expected " << Describe(kGolden)
        << ".\n"
        << "If the change is meant (physics, the game scene, the hole), set in tests/app/ReplayRunTest.cpp:\n"
        << "    const Fingerprint kGolden" << Describe(found) << ";\n"
        << "The value comes from: " << hole::test::HoleBinary() << " " << command << "\n"
        << "(`make replay-check` prints it from the Debug, Release and clang trees.)";
}

// What the pilot did, recorded, plays back to the same run, step for step; and a recording
// made without the fingerprint is the same file (counting what is swallowed changes nothing).
TEST(ReplayRun, ARecordedRunReplaysToTheSameFingerprint) {
    TempFolder folder("hole-replay-test");
    const fs::path recording = folder.path() / "run.txt";
    const std::string level = " --scene game --level-file " + Fixture("level.json").string();
    const auto recorded =
        RunHole("--headless --autoplay --frames 330 --print-hash --record " + recording.string() + level +
                " --data-dir " + (folder.path() / "a").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const auto replayed = RunHole("--headless --print-hash --replay " + recording.string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const Fingerprint original = ParseFingerprint(recorded.output);
    ASSERT_GT(original.steps, 0) << recorded.output;
    EXPECT_EQ(ParseFingerprint(replayed.output), original) << replayed.output;

    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" release "), std::string::npos) << "the pilot let go nowhere:\n" << text.str();
    EXPECT_NE(text.str().find("\n330 end\n"), std::string::npos) << text.str();

    const fs::path plain = folder.path() / "plain.txt";
    ASSERT_EQ(RunHole("--headless --autoplay --frames 330 --record " + plain.string() + level +
                      " --data-dir " + (folder.path() / "b").string())
                  .exitCode,
              0);
    std::ifstream again(plain);
    std::stringstream second;
    second << again.rdbuf();
    EXPECT_EQ(second.str(), text.str());
}

// In a window the replay keeps the simulated clock and ignores the window's own pointer: the run is
// the headless one, step for step.
TEST(ReplayRun, AWindowedReplayIsTheHeadlessOne) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run through scripts/with-display.sh)";
    const std::string replay = " --replay " + Fixture("timeline.txt").string() + " --steps 150 --print-hash";
    const auto headless = RunHole("--headless" + replay);
    const auto windowed = RunHole("--window" + replay);
    ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
    const Fingerprint expected = ParseFingerprint(headless.output);
    ASSERT_EQ(expected.steps, 150) << headless.output;
    EXPECT_EQ(ParseFingerprint(windowed.output), expected) << windowed.output;
}

// Without --data-dir a replay runs on a folder of its own and removes it: the player's progress
// and settings are left alone.
TEST(ReplayRun, AReplayLeavesThePlayersDataFolderAlone) {
    TempFolder home("hole-replay-home");
    const auto run =
        RunHole("--headless --replay " + Fixture("timeline.txt").string() + " --steps 5",
                "HOME=" + home.path().string() + " XDG_DATA_HOME=" + (home.path() / "xdg").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_empty(home.path())) << "the replay wrote into the player's data folder";
}

TEST(ReplayRun, BadReplayRequestsExitWithAClearMessage) {
    TempFolder folder("hole-replay-test");
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder.path() / name) << text;
        return (folder.path() / name).string();
    };
    const std::string broken =
        write("broken.txt", "hole-replay 1 scene=game template=0 completed=0\n5 hold\n");
    const std::string noScene =
        write("scene.txt", "hole-replay 1 scene=arcade template=0 completed=0\n9 end\n");
    const std::string noLevel = write(
        "level.txt", "hole-replay 1 scene=game template=0 completed=0 level-file=missing.json\n9 end\n");
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--replay " + broken, broken + ":2: unknown action 'hold'"},
        {"--replay " + noScene, noScene + ":1: there is no scene 'arcade' in the build"},
        {"--replay " + noLevel,
         noLevel + ":1: there is no level file " + (folder.path() / "missing.json").string()},
        {"--replay " + (folder.path() / "none.txt").string(),
         (folder.path() / "none.txt").string() + ": there is no such replay file"},
        {"--replay " + broken + " --autoplay", "--replay plays the file's own touches"},
        {"--replay " + broken + " --level-file " + broken, "it does not go with --level-file"},
        {"--replay ''", "--replay needs a file"},
        {"--frames 1 --record " + (folder.path() / "no/such/folder/run.txt").string(), "cannot record to"},
    };
    for (const auto& c : cases) {
        const auto run =
            RunHole("--headless " + c.arguments + " --data-dir " + (folder.path() / "data").string());
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
