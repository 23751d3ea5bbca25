// The game's console commands through the console, with the project's quality presets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RegisterTypes.h"
#include "debug/GMCommand.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/QualitySettings.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "support/EngineFixture.h"

using hole::ConsoleResult;
using hole::QualitySettings;

namespace {

// Gives each test a scene with just the command host and the quality presets of the project's own
// file. Presets, level and console are shared by the whole process, so the destructor puts them
// back.
class GMCommandTest : public hole::test::EngineFixture {
protected:
    // The services are reset before the host is loaded, because the host adds its commands to the
    // console that the tests then use. The file check is an EXPECT, since ASSERT cannot be used in
    // a constructor.
    GMCommandTest() {
        hole_app::RegisterAllTypes();
        hole::Services::Reset();
        EXPECT_TRUE(QualitySettings::LoadProjectFile(hole::AssetPaths::ConfigFolder() / "quality.json"));
        LoadJson(R"({"objects": [{"name": "GMCommand", "components": [{"type": "GMCommandHost"}]}]})");
    }
    // The names are restored before the level: a test may leave a list of two presets, in which
    // level 3 does not exist.
    ~GMCommandTest() override {
        engine.reset();
        hole::Services::Reset();
        QualitySettings::SetNames({"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"});
        QualitySettings::SetQualityLevel(3);
    }
    static ConsoleResult Run(const std::string& line) { return hole::Services::Console().Execute(line); }

    hole::testsupport::TempDataFolder folder_;
};

TEST_F(GMCommandTest, QualityCommandsPrintTheirTexts) {
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 3);
    const ConsoleResult check = Run("checkquality");
    EXPECT_TRUE(check.Ok);
    EXPECT_EQ(check.Text, "Good (3)");

    const ConsoleResult set = Run("quality 5");
    EXPECT_TRUE(set.Ok);
    EXPECT_EQ(set.Text, "Quality now set to: Fantastic (5)");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // Command names are matched without regard to case. Level 0 is the lowest valid one, and 5
    // above is the highest of the six presets.
    EXPECT_EQ(Run("Quality 0").Text, "Quality now set to: Fastest (0)");
    EXPECT_EQ(Run("CHECKQUALITY").Text, "Fastest (0)");
    // The console's answers reach the engine log, which the window shows.
    EXPECT_TRUE(LogHas("> quality 5", hole::LogChannel::Message));
    EXPECT_TRUE(LogHas("Quality now set to: Fantastic (5)", hole::LogChannel::Message));
}

TEST_F(GMCommandTest, WrongCommandsAndArgumentsPrintOneLineAndChangeNothing) {
    // Level 2 differs from the project's default of 3, so a command that fell back to the default
    // would be noticed.
    QualitySettings::SetQualityLevel(2);
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"quality 6", "Quality 6 does not exist: levels go from 0 to 5; the quality stays Simple (2)."},
        {"quality -1", "Quality -1 does not exist: levels go from 0 to 5; the quality stays Simple (2)."},
        {"quality high", "Wrong arguments for quality. Usage: quality <value:int>"},
        {"quality 1 2", "Wrong arguments for quality. Usage: quality <value:int>"},
        {"checkquality now", "Wrong arguments for checkquality. Usage: checkquality"},
        {"qualty 3", "Unknown command: qualty. Type help for the list."},
    };
    // The first two lines have a well-formed number outside 0 to 5 and get an answer naming the
    // range and the current level. A wrong type or a wrong number of arguments gets the usage line
    // instead, and an unknown name points to help.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ConsoleResult result = Run(c.line);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Text, c.text);
        // A refused command is logged as a warning, while the answers of successful ones go to the
        // message channel.
        EXPECT_TRUE(LogHas(c.text, hole::LogChannel::Warning));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    }
}

TEST_F(GMCommandTest, HelpListsEveryCommandAndTheQualityDetail) {
    const std::string all = Run("help").Text;
    for (const char* line :
         {"help : Display all available command", "help <command:text> : Display a specific command",
          "quality <value:int> : Change current quality settings.",
          "checkquality : Get current quality settings.",
          "snapshot : Write a snapshot of the scene to the log."}) {
        EXPECT_NE(all.find(line), std::string::npos) << line;
    }
    // The parameter line is made from the current presets, each numbered with the level that
    // selects it.
    EXPECT_EQ(Run("help quality").Text,
              "quality <value:int> : Change current quality settings.\n"
              "    Params> 0: Fastest, 1: Fast, 2: Simple, 3: Good, 4: Beautiful, 5: Fantastic.");
    // Only the start of a name counts, so "checkquality" is not returned although it contains the
    // same letters.
    EXPECT_EQ(hole::Services::Console().Commands().NamesStartingWith("Q"),
              std::vector<std::string>{"quality"});
}

TEST_F(GMCommandTest, PresetNamesComeFromTheProjectFile) {
    const std::filesystem::path file = folder_.path() / "quality.json";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is loaded. The default of 1 selects "High", the second name.
    std::ofstream(file) << R"({"levels": ["Low", "High"], "default": 1})";
    ASSERT_TRUE(QualitySettings::LoadProjectFile(file));
    EXPECT_EQ(Run("checkquality").Text, "High (1)");
    EXPECT_EQ(Run("quality 2").Text,
              "Quality 2 does not exist: levels go from 0 to 1; the quality stays High (1).");

    // In turn: not an object, no levels at all, a default of 1 where only level 0 exists, a level
    // name that is not a string, and text that is not JSON.
    for (const char* broken : {"[1]", R"({"levels": [], "default": 0})", R"({"levels": ["A"], "default": 1})",
                               R"({"levels": ["A", 3], "default": 0})", "not json"}) {
        SCOPED_TRACE(broken);
        std::ofstream(file, std::ios::trunc) << broken;
        EXPECT_FALSE(QualitySettings::LoadProjectFile(file));
        // A rejected file changes neither names nor level, so the presets from the good file still
        // answer after every round.
        EXPECT_EQ(Run("checkquality").Text, "High (1)");
    }
    EXPECT_TRUE(LogHas("the quality levels stay as they were", hole::LogChannel::Warning));
}

// The fixture's scene holds only the command host, so the command is found and runs, but reports
// failure with a reason.
TEST_F(GMCommandTest, SnapshotNeedsAGameManager) {
    const ConsoleResult result = Run("snapshot");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Text, "No game manager in this scene: there is nothing to snapshot.");
}

TEST_F(GMCommandTest, CommandsLeaveWithTheirObject) {
    hole::SceneObject* host = engine->Find("GMCommand");
    ASSERT_NE(host, nullptr);
    // Destroys the host at once, without waiting for a frame. Its commands go with it, so the next
    // call fails and does not reach an object that no longer exists.
    engine->DestroyImmediate(host);
    EXPECT_FALSE(Run("checkquality").Ok);
}

}  // namespace
