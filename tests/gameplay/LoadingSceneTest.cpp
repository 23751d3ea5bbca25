/*
 * Covers both ways into the game scene: a loading screen that starts the load by itself, and a
 * button that starts it when pressed. The gate in scene 1 holds the background load at a known
 * progress, so a test can check the waiting state over several frames, then open the gate and step
 * until the "Game" object appears. Preparation runs on a worker thread in real time while scenes
 * switch only as frames are stepped, which is why the tests mix WaitFor and short sleeps with
 * engine steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "GameSceneFixture.h"
#include "GatedScene.h"
#include "app/RegisterTypes.h"
#include "gameplay/LoadScene.h"
#include "gameplay/LoadingScene.h"
#include "levels/LevelGenerator.h"
#include "platform/core/NumberText.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/Settings.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace {

// Scene 0 is `first`; scene 1, "game", waits on a gate before it finishes preparing. Background
// loads run on worker threads.
class SceneLoadingComponents : public hole::test::EngineFixture {
protected:
    // Types are registered before any scene text is loaded, since the scenes name their components
    // by type. Resetting the services gives each test analytics that are not yet initialized.
    SceneLoadingComponents() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        hole::Services::Reset();
        game = std::make_shared<gametest::GatedScene>(
            hole::SceneFile::FromText("game", R"({"objects": [{"name": "Game"}]})"));
    }
    // The order matters. A test that stopped early may leave a worker blocked in Prepare, so the
    // gate opens first; otherwise waiting for that worker could never end. The services are reset
    // last, once the workers are idle.
    ~SceneLoadingComponents() override {
        game->Open();
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
    }
    // Loads only scene 0, at once; scene 1 is merely listed, so its preparation begins when a test
    // or a component asks for it.
    void LoadFirst(const std::string& text) {
        engine->scenes().SetBuildScenes(
            {{"first", hole::SceneFile::FromText("first", text)}, {"game", game}});
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    }
    // Waits (for real time) until `done` holds; false after five seconds.
    template <class F>
    static bool WaitFor(F done) {
        // The steady clock keeps the limit right even if the system time is changed. The condition
        // is tested before the limit, so one that already holds returns without sleeping.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool InGame() const { return engine->Find("Game") != nullptr; }

    // Being a member, the folder is destroyed after the destructor body, so it outlives the engine
    // that is reset there.
    hole::testsupport::TempDataFolder folder_;
    std::shared_ptr<gametest::GatedScene> game;
};

// The reference 2 in loadingText leads to the Image on "Spinner", which is the object the loading
// screen turns.
constexpr const char* LoadingScreen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Spinner", "components": [{"type": "UIRect"}, {"type": "Image", "id": 2}]}]},
  {"name": "Loading", "components": [{"type": "LoadingScene", "loadingText": 2}]}]})";

class LoadingSceneThreads : public SceneLoadingComponents {};

TEST_F(LoadingSceneThreads, LoadsTheGameSceneInTheBackgroundAndHandsOver) {
    LoadFirst(LoadingScreen);
    // The first frame sets the priority but starts neither the load nor the analytics; the second
    // frame does both.
    engine->Step();
    EXPECT_EQ(engine->scenes().backgroundLoadingPriority, hole::ThreadPriority::High);
    // The routine waits one frame before it starts the load.
    EXPECT_FALSE(game->Entered());
    EXPECT_FALSE(hole::Services::GameAnalytics().IsInitialized());
    engine->Step();
    ASSERT_TRUE(WaitFor([&] { return game->Entered(); }));
    EXPECT_TRUE(hole::Services::GameAnalytics().IsInitialized());
    // With the gate shut the load stays below 0.9, so no number of frames may bring the game scene
    // in.
    for (int i = 0; i < 20; ++i) engine->Step();
    EXPECT_FALSE(InGame());
    game->Open();
    for (int i = 0; i < 1000 && !InGame(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine->Step();
    }
    EXPECT_TRUE(InGame());
    EXPECT_EQ(engine->Find("Loading"), nullptr);
}

TEST_F(LoadingSceneThreads, TheSpinnerTurnsSevenDegreesAFrameWhateverTheFrameTime) {
    LoadFirst(LoadingScreen);
    // The gate stays shut throughout this test, so the loading screen is not replaced and this
    // pointer remains valid for all 60 frames.
    hole::SceneObject* spinner = engine->Find("Spinner");
    ASSERT_NE(spinner, nullptr);
    // Three different frame lengths must still give 7, 14 and 21 degrees; a turn scaled by time
    // would miss these values.
    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 20.0f, 1.0f / 120.0f};
    for (int frame = 1; frame <= 3; ++frame) {
        engine->Frame(frameTimes[frame - 1]);
        EXPECT_NEAR(spinner->transform().localEulerAngles().z, 7.0f * static_cast<float>(frame), 1e-3f);
    }
    // 60 frames: 420 degrees, a full turn and 60.
    for (int frame = 4; frame <= 60; ++frame) engine->Step();
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 60.0f, 1e-2f);
}

// The first scene is empty, so no LoadingScene component drives the load and StepLoad is called by
// hand. The gate's 0.5 shows as 0.45, because preparing a scene fills only the first 0.9 of the
// progress.
TEST_F(LoadingSceneThreads, ActivationIsAllowedOnlyOnceTheLoadHasReachedNineTenths) {
    LoadFirst(R"({"objects": []})");
    const std::shared_ptr<hole::AsyncOperation> operation = engine->scenes().LoadSceneAsync(1);
    ASSERT_NE(operation, nullptr);
    operation->allowSceneActivation = false;
    ASSERT_TRUE(WaitFor([&] { return game->Entered(); }));
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(LoadingScene::StepLoad(*operation));
        EXPECT_FLOAT_EQ(operation->progress(), 0.45f);
        EXPECT_FALSE(operation->allowSceneActivation);
        engine->Step();
    }
    game->Open();
    ASSERT_TRUE(WaitFor([&] { return operation->progress() >= 0.9f; }));
    // At 0.9 StepLoad allows the activation but still returns false, since the switch has yet to
    // happen. The next engine step performs it, and only then does StepLoad return true.
    EXPECT_FALSE(LoadingScene::StepLoad(*operation));
    EXPECT_TRUE(operation->allowSceneActivation);
    engine->Step();
    EXPECT_TRUE(InGame());
    EXPECT_TRUE(LoadingScene::StepLoad(*operation));
}

// "Bg" and "bg" are two separate fields that differ only in case: the first refers to the Image of
// the hidden overlay, the second to the progress Text.
constexpr const char* MenuWithButton = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "UIRect"}, {"type": "Image"}, {"type": "Button"},
      {"type": "LoadScene", "SceneIndex": "game", "Bg": 2, "bg": 3}]},
    {"name": "Overlay", "active": false, "components": [{"type": "UIRect"}, {"type": "Image", "id": 2}]},
    {"name": "Progress", "components": [{"type": "UIRect"}, {"type": "Text", "id": 3, "text": "untouched"}]}]}]})";

class LoadSceneThreads : public SceneLoadingComponents {};

TEST_F(LoadSceneThreads, APressWithoutAGameManagerResetsTheLevelAndShowsTheProgress) {
    // The level is set both in memory and in the settings, so the checks after the press show that
    // both copies go back to 0.
    LevelGenerator::_currentLevel = 3;
    hole::Settings::SetInt(LevelGenerator::kCurrentLevelKey, 3);
    LoadFirst(MenuWithButton);
    hole::SceneObject* play = engine->Find("Play");
    ASSERT_NE(play, nullptr);
    hole::Text* label = engine->Find("Progress")->GetComponent<hole::Text>();
    // Idle frames come first to show that the component waits for the press: the text is unchanged
    // and no load is running.
    for (int i = 0; i < 3; ++i) engine->Step();
    EXPECT_EQ(label->text, "untouched");
    EXPECT_FALSE(play->GetComponent<LoadScene>()->IsLoading());

    play->GetComponent<hole::Button>()->Click();
    EXPECT_EQ(LevelGenerator::_currentLevel, 0);
    EXPECT_EQ(hole::Settings::GetInt(LevelGenerator::kCurrentLevelKey), 0);
    hole::SceneObject* overlay = nullptr;
    // The loop compares names alone, so whether the overlay was shown is left to the activeSelf
    // check.
    for (hole::Transform* child : engine->Find("Canvas")->transform().children())
        if (child->gameObject().name() == "Overlay") overlay = &child->gameObject();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    ASSERT_TRUE(WaitFor([&] { return game->Entered(); }));
    // The label is rewritten during a frame, so one step is needed after the worker has reported
    // its 0.5, which reads as 0.45. The first check ties the text to the number formatter, the
    // second pins its exact form, leading space included.
    engine->Step();
    EXPECT_EQ(label->text, " " + hole::NumberText::Format(0.45f));
    EXPECT_EQ(label->text, " 0.45");
    // Activation is allowed: once prepared, the game scene replaces the menu.
    game->Open();
    for (int i = 0; i < 1000 && !InGame(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine->Step();
    }
    EXPECT_TRUE(InGame());
}

class LoadSceneInAGameThreads : public gametest::GameSceneFixture {};

// Here a real GameManager exists, unlike in the menu test, and a press must give the same result:
// level 0 in memory and in the settings, with a load under way.
TEST_F(LoadSceneInAGameThreads, APressResetsTheLevelThroughTheGameManager) {
    ASSERT_TRUE(LoadGame({}));
    LevelGenerator::_currentLevel = 2;
    hole::Settings::SetInt(LevelGenerator::kCurrentLevelKey, 2);
    hole::SceneObject* button = engine->CreateObject("Restart");
    button->AddComponent<hole::Button>();
    LoadScene* load = button->AddComponent<LoadScene>();
    load->SceneIndex = "game";
    StepFrames(1);
    button->GetComponent<hole::Button>()->Click();
    EXPECT_EQ(LevelGenerator::_currentLevel, 0);
    EXPECT_EQ(hole::Settings::GetInt(LevelGenerator::kCurrentLevelKey), 0);
    EXPECT_TRUE(load->IsLoading());
    // The game scene loads again in the background and replaces this one, button included.
    const hole::Ref<hole::SceneObject> pressed(button);
    // The Ref turns false once its object is destroyed, which marks the switch; the raw button
    // pointer could not be tested for that.
    for (int i = 0; i < 1000 && pressed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        StepFrames(1);
    }
    EXPECT_FALSE(pressed);
    // The old scene is gone by now, so this manager belongs to the newly loaded one.
    EXPECT_TRUE(GameManager::Instance);
}

}  // namespace
