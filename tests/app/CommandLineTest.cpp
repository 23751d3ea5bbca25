#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;
using hole::test::RunHole;

namespace {

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "hole-cli-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
}

TEST(CommandLine, BadRequestsExitNonZeroWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --scene nowhere", "there is no scene 'nowhere' in the build"},
        {"--headless --frames -3", "--frames"},
        {"--headless --platform windows", "--platform"},
        {"--headless --autoplay=sometimes", "--autoplay takes 'pilot' or 'hold'"},
    };
    const fs::path data = MakeTempDir();
    for (const Case& c : cases) {
        const auto result = RunHole(std::string(c.arguments) + " --data-dir " + data.string());
        EXPECT_EQ(result.exitCode, 2) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
    }
    fs::remove_all(data);
}

// An empty data folder is a mistake in a script, not a request for the player's own folder.
TEST(CommandLine, AnEmptyDataFolderIsAnErrorAndTouchesNoFolder) {
    const fs::path home = MakeTempDir();
    const auto result = RunHole("--headless --frames 1 --data-dir ''",
                                "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "xdg").string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("--data-dir needs a folder"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::is_empty(home)) << "the default data folder was used";
    fs::remove_all(home);
}

TEST(CommandLine, ABrokenSceneFileGivesOneErrorNamingFileObjectAndField) {
    const fs::path assets = MakeTempDir();
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "game.json")
        << R"({"objects": [{"name": "Camera Rig", "components": [{"type": "NoSuchComponent"}]}]})";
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
