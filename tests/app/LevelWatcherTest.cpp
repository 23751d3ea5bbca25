/*
 * Rewrites a level template on disk while the engine steps frames, then checks which level is
 * running. The fixture adds the watcher to the engine before any scene loads; a test then loads a
 * scene, steps a frame, edits the template and steps again. A held reference to the old
 * GameManager turning false is the sign that the scene was replaced. The test at the end goes
 * through the command line instead and checks when the watcher gets installed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "app/LevelWatcher.h"
#include "app/Systems.h"
#include "gameplay/GameSceneFixture.h"
#include "paths/MovePath.h"

namespace {

class LevelWatcherTest : public gametest::GameSceneFixture {
protected:
    LevelWatcherTest() { watcher = engine->AddSystem(std::make_unique<hole_app::LevelWatcher>()); }

    // An edit as a designer's editor makes it: the file changes, nothing in the game is told.
    void Edit(const std::string& path, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the next frame can read it.
        std::ofstream(assets_ / path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string PlayedName() const { return Manager().LevelGenerator->CurrentLevel->gameObject().name(); }

    // Not owned: the engine took the system as a unique_ptr, so this pointer must not be deleted
    // here.
    hole_app::LevelWatcher* watcher = nullptr;
};

TEST_F(LevelWatcherTest, AnEditedLevelIsPlayedFromTheNextFrame) {
    ASSERT_TRUE(LoadGame({}));
    StepPhysics(1);
    EXPECT_EQ(watcher->watched(), std::vector<std::string>{"templates/levels/a.json"});
    const std::string before = PlayedName();
    // Keeps hold of this very manager, since Instance points to a new one after a reload and could
    // not show that the old one is gone.
    const hole::Ref<GameManager> running = GameManager::Instance;
    Edit("templates/levels/a.json", gametest::StraightLevel("Level A Edited", 11));
    StepPhysics(1);
    ASSERT_FALSE(running) << "the scene was reloaded at the end of the frame that saw the change";
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_NE(PlayedName(), before);
    EXPECT_NE(PlayedName().find("Level A Edited"), std::string::npos) << PlayedName();
    EXPECT_EQ(LevelGenerator::_currentLevel, 0) << "the same level, not the next";
}

TEST_F(LevelWatcherTest, ABrokenEditKeepsTheLevelRunningAndTheGoodDocumentForTheNextReload) {
    ASSERT_TRUE(LoadGame({}));
    StepPhysics(1);
    const hole::Ref<GameManager> running = GameManager::Instance;
    const std::string played = PlayedName();
    // Only lines logged from the edit on may count towards the single error expected below.
    hole::Log::ClearRecent();
    // This is well-formed JSON with a number as PlayerPath, so it has to be turned down for its
    // content, not for its syntax.
    Edit("templates/levels/a.json", R"({"objects": [{"name": "Level A", "components": [{"type": "MovePath",
        "PlayerPath": 7}]}]})");
    // Five frames pass over the same broken file, so an error repeated each frame would be counted
    // more than once.
    StepPhysics(5);
    EXPECT_TRUE(running) << "the level keeps running";
    EXPECT_EQ(LogCount("Not reloaded, the level keeps running: templates/levels/a.json"), 1u)
        << "one error line, not one a frame";
    // The next reload (a win, a fail, a restart) still finds the last good level.
    engine->scenes().LoadScene(0);
    StepPhysics(1);
    ASSERT_FALSE(running);
    ASSERT_TRUE(GameManager::Instance) << "the game scene loaded again";
    EXPECT_EQ(PlayedName(), played);

    // Mended, it is picked up again.
    Edit("templates/levels/a.json", gametest::StraightLevel("Level A Mended", 10));
    StepPhysics(2);
    EXPECT_NE(PlayedName().find("Level A Mended"), std::string::npos) << PlayedName();
}

TEST_F(LevelWatcherTest, TheEditorSceneIsNeverReloaded) {
    auto file = hole::SceneFile::FromText("scenes/editor.json", GameSceneText({}));
    // The editor is the only build scene, which makes it index 0 for the load below.
    engine->scenes().SetBuildScenes({{"editor", std::make_shared<ValidatedScene>(file)}});
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    StepPhysics(2);
    const hole::Ref<GameManager> running = GameManager::Instance;
    Edit("templates/levels/a.json", gametest::StraightLevel("Level A Edited", 11));
    StepPhysics(3);
    EXPECT_TRUE(running) << "the designer's placed objects stay";
    EXPECT_TRUE(watcher->watched().empty());
}

}  // namespace

namespace {

TEST(WatchOption, OnlyWatchInstallsTheWatcher) {
    for (bool watch : {false, true}) {
        // The first entry stands for the program name, as in a real argv, so the options start at
        // index 1.
        std::vector<const char*> argv{"hole", "--headless"};
        if (watch) argv.push_back("--watch");
        const hole_app::ParseResult parsed =
            hole_app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_LT(parsed.exitCode, 0) << parsed.output;
        EXPECT_EQ(parsed.options.watch, watch);
        hole::Engine engine;
        ASSERT_TRUE(hole_app::InstallSystems(engine, parsed.options, false));
        EXPECT_EQ(engine.GetSystem<hole_app::LevelWatcher>() != nullptr, watch);
    }
}

}  // namespace
