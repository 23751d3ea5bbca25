/*
 * Plays the start-up scene with real worker threads until the game scene replaces it, then checks
 * which objects survived the change. The build list puts the start-up scene at index 0 and a
 * one-object game scene at index 1. The test loads index 0, steps the engine until the game object
 * appears, and afterwards lets the services finish their work. Services, queued main-thread tasks,
 * event listeners and the global cache are static, so the fixture empties them before and after
 * the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/RegisterTypes.h"
#include "gameplay/LoadingScene.h"
#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "services/DoOnMainThread.h"
#include "services/FirebaseManager.h"
#include "services/GameInitialManager.h"
#include "services/GlobalData.h"
#include "support/EngineFixture.h"

namespace {

using Tandrel::Utils::DoOnMainThread;
using Tandrel::Utils::FirebaseManager;
using Tandrel::Utils::GameInitialManager;

// The shipped start-up scene, handing over to a stand-in game scene. Its services start worker
// threads and the game scene loads on one.
class StartupSceneThreads : public hole::test::EngineFixture {
protected:
    // Types are registered before the scene list is built, and leftovers of earlier tests are
    // cleared before this engine loads anything.
    StartupSceneThreads() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        Clean();
        engine->scenes().SetBuildScenes(
            {{"startup", std::make_shared<hole::SceneFile>("scenes/startup.json")},
             {"game", hole::SceneFile::FromText("game", R"({"objects": [{"name": "Game"}]})")}});
    }
    // The engine goes first, so scene objects are torn down before the static state they use is
    // emptied.
    ~StartupSceneThreads() override {
        engine.reset();
        Clean();
    }
    // Waiting comes first: a worker that is still running could queue another task or touch the
    // services after they were cleared.
    static void Clean() {
        hole::ServiceWorkers::WaitIdle();
        DoOnMainThread::DiscardTasks();
        FirebaseManager::onCheckFirebaseDependencyFinish.RemoveAll();
        FirebaseManager::onRemoteConfigFetchComplete.RemoveAll();
        Tandrel::Utils::GlobalData::cache.clear();
        hole::Services::Reset();
    }

    // As a member it is destroyed after the destructor's body, so the folder object still exists
    // while the engine and the workers shut down.
    hole::testsupport::TempDataFolder folder_;
};

TEST_F(StartupSceneThreads, StartsTheServicesSpinsAndHandsOverToTheGameSceneKeepingTheServices) {
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    LoadingScene* loading = engine->FindObjectOfType<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->loadingText);
    GameInitialManager* manager = engine->FindObjectOfType<GameInitialManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->gmCommand);
    EXPECT_FALSE(manager->isShowGM);
    // Scene keys stay empty: the key comes from the build settings.
    EXPECT_TRUE(manager->appsflyer_dev_key.empty());

    // Loading runs on a worker in real time, so the loop sleeps as well as steps. It ends once the
    // game object exists and gives up after 2000 rounds, at least two seconds, instead of hanging.
    for (int i = 0; i < 2000 && !engine->Find("Game"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine->Step();
    }
    ASSERT_NE(engine->Find("Game"), nullptr);
    EXPECT_EQ(engine->Find("LoadingCanvas"), nullptr);
    // The services' objects came along, the console stays hidden.
    EXPECT_EQ(GameInitialManager::Instance(), manager);
    // The manager pointer was taken before the scene change, so the comparison with Instance shows
    // that the same object was carried over and not created anew.
    EXPECT_TRUE(GameInitialManager::IsInstanceValid());
    EXPECT_NE(engine->Find("FirebaseManager"), nullptr);
    EXPECT_NE(engine->Find("AppsFlyerTrackerCallbacks"), nullptr);
    EXPECT_NE(engine->Find("InHouseCrossPromotionHelper"), nullptr);
    EXPECT_FALSE(manager->gmCommand->activeSelf());
    EXPECT_TRUE(hole::Services::GameAnalytics().IsInitialized());

    // A finished worker job may leave a task for the main thread, and that task may start another
    // job. Each round waits for the workers and then runs a frame, which lets such chains complete
    // before the log is read.
    for (int i = 0; i < 4; ++i) {
        hole::ServiceWorkers::WaitIdle();
        engine->Step();
    }
    EXPECT_TRUE(
        LogHas("Get Remote Config ==>default value,1,2,not setup variable", hole::LogChannel::Warning));
}

}  // namespace
