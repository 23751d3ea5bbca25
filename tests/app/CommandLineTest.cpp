/*
 * Runs the game as a separate process and judges it from outside, by exit code, captured output
 * and the files it leaves. RunHole's first string holds the arguments; the optional second one
 * carries environment settings or a wrapping command such as a timeout. The tests expect 0 for a
 * normal end, 2 for a refused command line and 3 for a scene that cannot be loaded. Runs get
 * temporary folders, so they neither read nor change the player's own data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;
using hole::test::RunHole;

namespace {

fs::path MakeTempDir() {
    return hole::test::MakeTempDir("hole-cli");
}

TEST(CommandLine, BadRequestsExitNonZeroWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Each message is a fragment that must appear in the output, not the whole text. The
    // --run-limit cases pass a valid --start-delays 0 so that the limit is what gets refused: 0 is
    // accepted as a delay but not as a limit. In "0,nan" the first entry is good and the message
    // must quote the second; nan needs its own case because it compares false with every number,
    // so a plain "less than 0" test would let it through.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --scene nowhere", "there is no scene 'nowhere' in the build"},
        {"--headless --frames -3", "--frames must be at least 0"},
        {"--headless --levels 0", "--levels must be at least 1"},
        {"--headless --levels many", "--levels takes a whole number, not 'many'"},
        {"--headless --template -1", "--template must be at least 0"},
        {"--headless --platform windows", "--platform"},
        {"--headless --autoplay=sometimes", "--autoplay takes 'pilot' or 'hold'"},
        {"--headless --start-delays 0,nan", "--start-delays takes times of at least 0 seconds, not 'nan'"},
        {"--headless --start-delays -1", "--start-delays takes times of at least 0 seconds"},
        {"--headless --start-delays 0 --run-limit 0",
         "--run-limit takes a time of more than 0 seconds, not '0'"},
        {"--headless --start-delays 0 --run-limit soon", "--run-limit takes a time of more than 0 seconds"},
    };
    const fs::path data = MakeTempDir();
    for (const Case& c : cases) {
        const auto result = RunHole(std::string(c.arguments) + " --data-dir " + data.string());
        // EXPECT rather than ASSERT lets the loop go on after a failing case, and the shared
        // folder is still removed at the end.
        EXPECT_EQ(result.exitCode, 2) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
    }
    fs::remove_all(data);
}

// An empty data folder is a mistake in a script, not a request for the player's own folder.
TEST(CommandLine, AnEmptyDataFolderIsAnErrorAndTouchesNoFolder) {
    const fs::path home = MakeTempDir();
    // The quote marks are for the shell, which turns them into an empty argument; without them
    // --data-dir would have no value at all. HOME and XDG_DATA_HOME both point into the temporary
    // folder, so a default data folder derived from either would show up there and fail the
    // emptiness check.
    const auto result = RunHole("--headless --frames 1 --data-dir ''",
                                "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "xdg").string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("--data-dir needs a folder"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::is_empty(home)) << "the default data folder was used";
    fs::remove_all(home);
}

// An unknown scene is refused before anything else is said: no headless fallback is announced.
TEST(CommandLine, AnUnknownSceneFailsBeforeHeadlessPlayIsAnnounced) {
    const fs::path data = MakeTempDir();
    // With DISPLAY empty and no --headless, this run is one that would have to fall back to
    // headless play. The word "headless" is not in the arguments either, so finding it in the
    // output means the fallback was announced.
    const auto result = RunHole("--scene nosuch --data-dir " + data.string(), "DISPLAY=");
    fs::remove_all(data);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("there is no scene 'nosuch'"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("headless"), std::string::npos) << result.output;
}

// A template that is too high is replaced, not refused: the 20 levels are numbered 0 to 19, so 99
// becomes 19 and the run ends with 0. A negative one is an error, as the table of bad requests
// shows.
TEST(CommandLine, ATemplatePastTheListSaysWhichOneIsPlayed) {
    const fs::path data = MakeTempDir();
    const auto result =
        RunHole("--headless --scene game --template 99 --frames 3 --data-dir " + data.string());
    fs::remove_all(data);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("template 99 is out of range (20 levels); playing template 19"),
              std::string::npos)
        << result.output;
}

// Headless without the pilot or a frame limit waits for a touch that never comes: it says so.
TEST(CommandLine, HeadlessWithoutThePilotOrAFrameLimitWarnsThatNothingTouchesTheScreen) {
    struct Case {
        const char* arguments;
        bool warns;
    };
    const Case cases[] = {
        {"--headless --scene game --levels 1", true},
        {"--headless --scene game --frames 2", false},
        {"--headless --scene game --autoplay --levels 1", false},
    };
    for (const Case& c : cases) {
        const fs::path data = MakeTempDir();
        // Every run is stopped after a few seconds: the one that waits for a touch would never end.
        const auto result = RunHole(std::string(c.arguments) + " --data-dir " + data.string(), "timeout 3");
        fs::remove_all(data);
        // Only the warning is compared, in both directions. The exit code is left out because the
        // first case is expected to be cut off by the timeout, which then reports a code of its
        // own.
        EXPECT_EQ(result.output.find("nothing will touch the screen") != std::string::npos, c.warns)
            << c.arguments << "\n"
            << result.output;
    }
}

// stderr carries warnings and errors; the rest goes to the log file unless --verbose asks for it.
TEST(CommandLine, MessagesGoToTheLogFileAndToTheScreenOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        const fs::path data = MakeTempDir();
        // The start-up scene starts the service clients, which report their progress as messages.
        const auto result = RunHole(std::string("--headless --frames 20") + (verbose ? " --verbose" : "") +
                                    " --data-dir " + data.string());
        // The log has to be read before the data folder that holds it is removed. A missing log
        // reads as an empty string and fails the search below. The file must hold the message in
        // both rounds, the screen only in the verbose one.
        std::ifstream log(data / "hole.log");
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        fs::remove_all(data);
        const std::string chatter = "Starting the install-attribution client.";
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(logged.find(chatter), std::string::npos) << logged;
        EXPECT_EQ(result.output.find(chatter) != std::string::npos, verbose) << result.output;
    }
}

TEST(CommandLine, ABrokenSceneFileGivesOneErrorNamingFileObjectAndField) {
    const fs::path assets = MakeTempDir();
    fs::create_directories(assets / "scenes");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game starts to read it. The scenes folder is made first because opening a
    // stream does not create folders.
    std::ofstream(assets / "scenes" / "game.json")
        << R"({"objects": [{"name": "Camera Rig", "components": [{"type": "NoSuchComponent"}]}]})";
    // HOLE_ASSETS_DIR makes the game load the broken scene written above. The data folder lies
    // inside the same temporary folder, so one remove_all clears both.
    const auto result = RunHole("--headless --scene game --frames 2 --data-dir " + (assets / "data").string(),
                                "HOLE_ASSETS_DIR=" + assets.string());
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(
        result.output.find("scenes/game.json: object 'Camera Rig': unknown component type 'NoSuchComponent'"),
        std::string::npos)
        << result.output;
    fs::remove_all(assets);
}

}  // namespace
