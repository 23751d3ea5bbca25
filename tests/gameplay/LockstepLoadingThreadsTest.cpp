#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/RegisterTypes.h"
#include "gameplay/LoadingScene.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/Engine.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace {

// Prepares its scene only after sleeping: a machine too busy to parse the file in time.
class SlowScene : public hole::SceneSource {
public:
    SlowScene(std::shared_ptr<hole::SceneFile> inner, std::chrono::milliseconds delay)
        : inner_(std::move(inner)), delay_(delay) {}
    bool Prepare(std::string& error, const std::function<void(float)>& progress) override {
        progress(0.3f);
        std::this_thread::sleep_for(delay_);
        return inner_->Prepare(error, progress);
    }
    bool Populate(hole::Scene& scene, std::vector<hole::SceneObject*>& created, std::string& error) override {
        return inner_->Populate(scene, created, error);
    }
    std::unique_ptr<hole::SceneBuild> BeginPopulate(hole::Scene& scene,
                                                    std::vector<hole::SceneObject*>& created) override {
        return inner_->BeginPopulate(scene, created);
    }

private:
    std::shared_ptr<hole::SceneFile> inner_;
    std::chrono::milliseconds delay_;
};

constexpr const char* LoadingScreen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Spinner", "components": [{"type": "UIRect"}, {"type": "Image", "id": 2}]}]},
  {"name": "Loading", "components": [{"type": "LoadingScene", "loadingText": 2}]}]})";

// `count` objects under ten roots, each with a component whose field is read.
std::string ManyObjects(int count) {
    std::string text = R"({"objects": [)";
    const int perRoot = count / 10;
    for (int root = 0; root < 10; ++root) {
        text +=
            std::string(root ? "," : "") + R"({"name": "Root)" + std::to_string(root) + R"(", "children": [)";
        for (int i = 0; i < perRoot - 1; ++i) {
            text += std::string(i ? "," : "") + R"({"name": "Block", "components": [{"type": "Canvas"}]})";
        }
        text += "]}";
    }
    return text + R"(, {"name": "Game"}]})";
}

// Headless runs: an engine in lockstep, the loading screen as scene 0.
class LockstepLoadingThreads : public hole::test::EngineFixture {
protected:
    LockstepLoadingThreads() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        hole::Services::Reset();
        engine.reset();
        hole::EngineConfig config;
        config.lockstep = true;
        engine = std::make_unique<hole::Engine>(config);
    }
    ~LockstepLoadingThreads() override {
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
    }
    // Runs frames until the scene object "Game" exists; the number of frames it took, or -1.
    int FramesUntilInGame(std::shared_ptr<hole::SceneSource> game, const char* first = LoadingScreen) {
        engine->scenes().SetBuildScenes(
            {{"first", hole::SceneFile::FromText("first", first)}, {"game", game}});
        std::string error;
        EXPECT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
        for (int frame = 1; frame <= 1000; ++frame) {
            engine->Step();
            if (engine->Find("Game")) return frame;
        }
        return -1;
    }

    hole::testsupport::TempDataFolder folder_;
};

TEST_F(LockstepLoadingThreads, TheGameSceneActivatesAtTheSameFrameHoweverSlowItsPreparation) {
    int frames[3] = {};
    const std::chrono::milliseconds delays[3] = {std::chrono::milliseconds(0), std::chrono::milliseconds(60),
                                                 std::chrono::milliseconds(250)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(delays[i].count());
        auto game = std::make_shared<SlowScene>(
            hole::SceneFile::FromText("game" + std::to_string(i), R"({"objects": [{"name": "Game"}]})"),
            delays[i]);
        frames[i] = FramesUntilInGame(game);
        ASSERT_GT(frames[i], 0);
        // The next run starts from the loading screen again.
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    }
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    // Frame 1 waits, frame 2 starts the load (prepared at its end), frame 3 allows the activation and
    // the small scene is built and switched to at its end.
    EXPECT_EQ(frames[0], 3);
}

TEST_F(LockstepLoadingThreads, TheProgressChangesOnlyAtTheEndOfAFrameAndStillHoldsAtNineTenths) {
    auto game =
        std::make_shared<SlowScene>(hole::SceneFile::FromText("game", R"({"objects": [{"name": "Game"}]})"),
                                    std::chrono::milliseconds(30));
    engine->scenes().SetBuildScenes(
        {{"first", hole::SceneFile::FromText("first", R"({"objects": []})")}, {"game", game}});
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    const auto operation = engine->scenes().LoadSceneAsync(1);
    ASSERT_NE(operation, nullptr);
    operation->allowSceneActivation = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The worker has reported 0.3 by now, but the frame has not ended.
    EXPECT_FLOAT_EQ(operation->progress(), 0.0f);
    engine->Step();
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    for (int i = 0; i < 5; ++i) engine->Step();
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(engine->Find("Game"), nullptr);
    operation->allowSceneActivation = true;
    engine->Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_NE(engine->Find("Game"), nullptr);
}

// The background-loading priority buys more of each frame for building the loaded scene's objects.
TEST_F(LockstepLoadingThreads, AThreeThousandObjectSceneActivatesInFewerFramesUnderHighPriority) {
    const std::string text = ManyObjects(3000);
    struct Case {
        hole::ThreadPriority priority;
        int frames = 0;
    };
    Case cases[] = {
        {hole::ThreadPriority::Low}, {hole::ThreadPriority::Normal}, {hole::ThreadPriority::High}};
    for (Case& c : cases) {
        engine->scenes().SetBuildScenes({{"first", hole::SceneFile::FromText("first", R"({"objects": [
            {"name": "Menu"}]})")},
                                         {"game", hole::SceneFile::FromText("game", text)}});
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
        engine->scenes().backgroundLoadingPriority = c.priority;
        const auto operation = engine->scenes().LoadSceneAsync(1);
        for (int frame = 1; frame <= 1000 && !operation->isDone(); ++frame) {
            engine->Step();
            c.frames = frame;
            // Until the last piece is built the old scene stays, and nothing of the new one runs.
            if (!operation->isDone()) {
                ASSERT_NE(engine->Find("Menu"), nullptr);
                ASSERT_EQ(engine->Find("Game"), nullptr);
                ASSERT_EQ(engine->FindObjectOfType<hole::Canvas>(), nullptr);
            }
        }
        ASSERT_TRUE(operation->isDone());
        EXPECT_NE(engine->Find("Game"), nullptr);
        EXPECT_EQ(engine->activeScene().objectCount(), 3001u);
    }
    EXPECT_GT(cases[0].frames, cases[1].frames);
    EXPECT_GT(cases[1].frames, cases[2].frames);
    // 3000 objects and 2990 components: about 6000 pieces, 2500 a frame under High, 100 under Low.
    EXPECT_EQ(cases[2].frames, 3);
    EXPECT_EQ(cases[0].frames, 60);
}

}  // namespace
