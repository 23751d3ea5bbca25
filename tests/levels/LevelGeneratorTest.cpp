/*
 * Checks which level template is played, which numbers and colours go with it, and which level
 * data is refused. A test writes the stored counters, loads the game scene, wins or fails through
 * the manager, waits for the reload, and reads the result from the settings, the labels and the
 * generator's static fields. Those static fields and the random mode outlive a scene load, while
 * the settings stand for what survives a restart, so a test that imitates a restart has to reset
 * the mode itself. Most of the numbers assume the fixture's default scene with three templates,
 * Level A to Level C.
 */
#include <gtest/gtest.h>

#include <set>

#include "gameplay/GameSceneFixture.h"
#include "paths/DrawMovePath.h"
#include "paths/MovePath.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

using gametest::SceneOptions;

namespace {

class LevelGeneratorTest : public gametest::GameSceneFixture {
protected:
    // An empty name means that no level is there, so a comparison with a level name fails instead
    // of reading through null.
    std::string CurrentLevelName() const {
        MovePath* level = Manager().LevelGenerator->CurrentLevel.get();
        return level ? level->gameObject().name() : "";
    }
    // Wins the level now and waits for the reload.
    void WinAndReload() {
        Manager().HandleWin();
        // A fatal failure here leaves just this helper, and the calling test goes on with its own
        // checks.
        ASSERT_GT(StepsUntilReload(130), 0);
    }
    // A restart of the application: memory forgets random mode, the settings keep the counters.
    void Restart() {
        // The mode is static and a load alone would keep it, so it is cleared before the scene is
        // loaded again.
        LevelGenerator::ResetRandomMode();
        ASSERT_TRUE(LoadGame({}));
    }
};

TEST_F(LevelGeneratorTest, FirstStartPlaysTheFirstTemplateAsLevelOne) {
    // A leftover dot is put into the static registry before the load, so that the emptiness check
    // below has something to prove.
    DrawMovePath::Points.push_back({1, 2, 3});
    ASSERT_TRUE(LoadGame({}));
    EXPECT_EQ(CurrentLevelName(), "Level A");
    EXPECT_EQ(ShownLevels(), "1/2") << "labels show 1 and 2";
    EXPECT_EQ(EventCount("Start:lvl_0"), 1u);
    EXPECT_TRUE(DrawMovePath::Points.empty()) << "the dot registry is emptied at each level start";
    MovePath* level = Manager().LevelGenerator->CurrentLevel.get();
    EXPECT_EQ(level->transform().parent(), &Manager().LevelGenerator->transform());
    EXPECT_EQ(Hole().MovePath.get(), level->PlayerPath.get());
}

// With three templates the stored index goes 0, 1, 2 over the first two wins. The third win has no
// next template, so it turns random mode on and draws an index from 0 to 2. The display counter
// keeps rising by one for each win, from 0 to 3 here, and the labels show it plus one and plus
// two: 3 gives "4/5".
TEST_F(LevelGeneratorTest, SequentialThenRandomAfterTheLastTemplate) {
    ASSERT_TRUE(LoadGame({}));
    WinAndReload();
    EXPECT_EQ(CurrentLevelName(), "Level B");
    EXPECT_EQ(ShownLevels(), "2/3");
    WinAndReload();
    EXPECT_EQ(CurrentLevelName(), "Level C");
    EXPECT_EQ(ShownLevels(), "3/4");
    EXPECT_FALSE(LevelGenerator::IsRandom());
    WinAndReload();
    EXPECT_TRUE(LevelGenerator::IsRandom());
    EXPECT_EQ(ShownLevels(), "4/5");
    EXPECT_GE(hole::Settings::GetInt("_currentLevel"), 0);
    EXPECT_LT(hole::Settings::GetInt("_currentLevel"), 3);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevelDisplay"), 3);
    EXPECT_EQ(EventCount("Start:lvl_3"), 1u);

    // In random mode every win draws again; over a few wins the draws stay in range.
    for (int i = 0; i < 4; ++i) {
        WinAndReload();
        const int index = hole::Settings::GetInt("_currentLevel");
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
        EXPECT_EQ(LevelGenerator::_currentLevel, index);
    }
    // Three wins before the loop and four inside it make 7, whatever templates were drawn.
    EXPECT_EQ(hole::Settings::GetInt("_currentLevelDisplay"), 7);
}

TEST_F(LevelGeneratorTest, RandomModeDoesNotSettleOnOneTemplate) {
    // Each level reseeds the engine's generator with its template index, so the state at a win is the
    // same after every win of that template; the draw must still move on.
    hole::Settings::SetInts({{"_currentLevel", 2}, {"_currentLevelDisplay", 2}});
    // The stored index is that of the last template, so the very first win already enters random
    // mode.
    ASSERT_TRUE(LoadGame({}));
    std::set<int> played;
    std::vector<int> sequence;
    for (int i = 0; i < 12; ++i) {
        WinAndReload();
        // The index is read after the reload, when the win's draw has been taken over by the new
        // scene.
        sequence.push_back(LevelGenerator::_currentLevel);
        played.insert(LevelGenerator::_currentLevel);
    }
    EXPECT_TRUE(LevelGenerator::IsRandom());
    EXPECT_EQ(played.size(), 3u) << "every template comes up in twelve random wins";
    // And a run is repeatable: the same progress draws the same templates.
    hole::Settings::SetInts({{"_currentLevel", 2}, {"_currentLevelDisplay", 2}});
    // Both counters are back at 2 and the mode is cleared, so the second run begins from the same
    // state as the first and must draw the same list.
    Restart();
    for (int expected : sequence) {
        WinAndReload();
        EXPECT_EQ(LevelGenerator::_currentLevel, expected);
    }
}

TEST_F(LevelGeneratorTest, ARestartAfterRandomModeAdvancesSequentially) {
    // A display counter of 5 is well past the three templates, yet the mode is not rebuilt from
    // it. The win goes from index 0 to 1 and the counter from 5 to 6, which the labels show as
    // "7/8".
    hole::Settings::SetInts({{"_currentLevel", 0}, {"_currentLevelDisplay", 5}});
    Restart();
    WinAndReload();
    EXPECT_EQ(CurrentLevelName(), "Level B");
    EXPECT_EQ(hole::Settings::GetInt("_currentLevel"), 1);
    EXPECT_EQ(ShownLevels(), "7/8");
}

TEST_F(LevelGeneratorTest, TheSameTemplateAlwaysGetsTheSameScheme) {
    std::vector<hole::Color> backgrounds;
    // Each index comes twice with other templates loaded in between, so a scheme that depended on
    // the previous load would differ. The pairs are positions 0 and 4, 1 and 3, 2 and 5.
    for (int index : {0, 1, 2, 1, 0, 2}) {
        hole::Settings::SetInt("_currentLevel", index);
        ASSERT_TRUE(LoadGame({}));
        backgrounds.push_back(LevelGenerator::CurrentSheme.BackGround);
    }
    EXPECT_EQ(backgrounds[0], backgrounds[4]);
    EXPECT_EQ(backgrounds[1], backgrounds[3]);
    EXPECT_EQ(backgrounds[2], backgrounds[5]);
}

// The scheme is drawn by a generator seeded with the template index: different templates get
// different schemes (neither always the first scheme nor one seed for all).
TEST_F(LevelGeneratorTest, TemplatesDrawTheirSchemesFromTheirOwnIndex) {
    SceneOptions options;
    // The default levels are replaced by six of its own, so that the set below gets six draws.
    options.levels.clear();
    for (int i = 0; i < 6; ++i) {
        const std::string file = "templates/levels/t" + std::to_string(i) + ".json";
        WriteAsset(file, gametest::StraightLevel("Level " + std::to_string(i), 10));
        options.levels.push_back(file);
    }
    std::set<float> drawn;
    for (int index = 0; index < 6; ++index) {
        hole::Settings::SetInt("_currentLevel", index);
        ASSERT_TRUE(LoadGame(options));
        // The red part stands in for the whole scheme. A fixed scheme or a single shared seed
        // would leave one value in the set.
        drawn.insert(LevelGenerator::CurrentSheme.BackGround.r);
    }
    EXPECT_GE(drawn.size(), 3u) << "six templates over four schemes";
}

TEST_F(LevelGeneratorTest, TheSchemeColoursMaterialsLightsAndCamera) {
    WriteAsset("materials/a.json", R"({"color": [1, 1, 1]})");
    WriteAsset("materials/b.json", R"({"color": [1, 1, 1]})");
    SceneOptions options;
    // With one scheme there is nothing left to chance, so the exact background colour can be
    // expected.
    options.schemes = 1;
    options.extraLevelGeneratorFields =
        R"(, "Background": "materials/a.json", "Foreground": "materials/b.json", "Foreground2": "materials/b.json",
           "EnemyMaterial": "materials/a.json", "LineRenderMaterial": "materials/b.json", "BackgroundCam": 51,
           "ForeGroundCams": [52], "MainCam": 53)";
    ASSERT_TRUE(LoadGame(options));
    const LevelGenerator& generator = *Manager().LevelGenerator.get();
    // This is a reference to the static current scheme, so it is valid for reading after the load
    // but would follow a later one.
    const LevelGenerator::ColorSheme& scheme = LevelGenerator::CurrentSheme;
    EXPECT_EQ(scheme.BackGround, hole::Color(0.1f, 0, 0));
    // Shared materials: a and b are each given two colours; the later assignment in the order wins.
    EXPECT_EQ(generator.Background->color, scheme.EnemyColor) << "Background, then EnemyMaterial";
    EXPECT_EQ(generator.Foreground->color, scheme.EnemyPathColor)
        << "Foreground, Foreground2, LineRenderMaterial";
    EXPECT_EQ(generator.BackgroundCam->color, scheme.BackgroundCam);
    EXPECT_EQ(generator.ForeGroundCams[0]->color, scheme.ForegroundCam[0]);
    EXPECT_EQ(generator.MainCam->backgroundColor, scheme.CameraBackGroundColor);
}

TEST_F(LevelGeneratorTest, AFailChangesNoCounter) {
    hole::Settings::SetInts({{"_currentLevel", 2}, {"_currentLevelDisplay", 4}});
    ASSERT_TRUE(LoadGame({}));
    // The colour is copied, because the reload after the fail assigns the static scheme again.
    const hole::Color scheme = LevelGenerator::CurrentSheme.BackGround;
    Manager().HandleFail();
    ASSERT_GT(StepsUntilReload(80), 0);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevel"), 2);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevelDisplay"), 4);
    EXPECT_EQ(CurrentLevelName(), "Level C");
    EXPECT_EQ(LevelGenerator::CurrentSheme.BackGround, scheme);
}

TEST_F(LevelGeneratorTest, AStoredIndexPastAShrunkListIsWrappedIntoRange) {
    // The list has three templates, so valid indexes are 0 to 2. For 7 the remainder is 1. For -4
    // the C++ remainder is -1, and adding 3 gives 2, so a plain % would not be enough for negative
    // values.
    hole::Settings::SetInts({{"_currentLevel", 7}, {"_currentLevelDisplay", 7}});
    ASSERT_TRUE(LoadGame({}));
    EXPECT_EQ(CurrentLevelName(), "Level B") << "7 wraps to 7 mod 3 = 1";
    EXPECT_TRUE(LogHas("stored level 7", hole::LogChannel::Warning));
    hole::Settings::SetInt("_currentLevel", -4);
    ASSERT_TRUE(LoadGame({}));
    EXPECT_EQ(CurrentLevelName(), "Level C") << "-4 wraps to 2";
}

TEST_F(LevelGeneratorTest, ResetLevelKeepsTheDisplayedNumber) {
    hole::Settings::SetInts({{"_currentLevel", 2}, {"_currentLevelDisplay", 9}});
    ASSERT_TRUE(LoadGame({}));
    // ResetLevel clears the index both in memory and in the settings, and leaves the display
    // counter at 9.
    Manager().LevelGenerator->ResetLevel();
    EXPECT_EQ(LevelGenerator::_currentLevel, 0);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevel"), 0);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevelDisplay"), 9);
    // Both copies of the index are put back to 2 first, otherwise the checks could not tell which
    // of them ResetLevels changed.
    hole::Settings::SetInt("_currentLevel", 2);
    LevelGenerator::_currentLevel = 2;
    Manager().LevelGenerator->ResetLevels();
    EXPECT_EQ(hole::Settings::GetInt("_currentLevel"), 0);
    EXPECT_EQ(LevelGenerator::_currentLevel, 2) << "only the stored index is reset";
}

// Level data that cannot be played fails the game scene's load, naming the file and the object.
TEST_F(LevelGeneratorTest, UnplayableLevelDataFailsTheLoad) {
    // The JSON is sound and the reference to object 2 resolves, but that path has no Positions, so
    // the failure comes from the check of the level and not from parsing.
    WriteAsset(
        "templates/levels/empty.json",
        R"({"objects": [{"id": 1, "name": "Empty", "components": [{"type": "MovePath", "PlayerPath": 2}],
                   "children": [{"name": "NoPoints", "components": [{"type": "MovePathEditor", "id": 2}]}]}]})");
    // The last argument is the path's length, and 0 gives a path that has points but leads
    // nowhere.
    WriteAsset("templates/levels/flat.json", gametest::StraightLevel("Flat", 0));
    WriteAsset("templates/levels/rootless.json", R"({"objects": [{"name": "NoMovePath"}]})");
    struct Case {
        const char* what;
        SceneOptions options;
        std::vector<std::string> fragments;
    };
    SceneOptions noLevels, noSchemes, noPoints, noLength, noRoot, fewColours;
    // Two lights are listed while the fixture's schemes carry one light colour each.
    fewColours.extraLevelGeneratorFields = R"(, "ForeGroundCams": [51, 52])";
    noLevels.levels = {};
    noSchemes.schemes = 0;
    // The good level comes first, so the expected "level 1" shows that the load also checks
    // templates other than the one about to be played.
    noPoints.levels = {"templates/levels/a.json", "templates/levels/empty.json"};
    noLength.levels = {"templates/levels/flat.json"};
    noRoot.levels = {"templates/levels/rootless.json"};
    const Case cases[] = {
        {"empty level list", noLevels, {"scenes/game.json", "'LevelGenerator'", "'Levels'", "empty"}},
        {"empty scheme list", noSchemes, {"scenes/game.json", "'LevelGenerator'", "'Colors'", "empty"}},
        {"path without points",
         noPoints,
         {"templates/levels/empty.json", "'NoPoints'", "no points", "level 1"}},
        {"path of no length", noLength, {"templates/levels/flat.json", "'PlayerPath'", "no length"}},
        {"root without MovePath", noRoot, {"templates/levels/rootless.json", "'NoMovePath'", "MovePath"}},
        {"scheme with fewer light colours than lights",
         fewColours,
         {"scenes/game.json", "'LevelGenerator'", "scheme 0", "1 light colours for 2 lights"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadGame(c.options, &error)) << c.what;
        // The message is matched by pieces: the file, the object and the cause must be in it,
        // while the wording between them is free.
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(error.find(fragment), std::string::npos) << c.what << ": " << error;
        // The scene must be empty after each failed load, or the next case would start among
        // leftovers.
        EXPECT_TRUE(engine->activeScene().rootObjects().empty()) << c.what << ": nothing half-built is kept";
    }
    EXPECT_TRUE(LoadGame({})) << "the good scene still loads";
}

}  // namespace
