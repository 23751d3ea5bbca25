/*
 * Loads small start-up scenes from JSON and follows what GameInitialManager sets in motion: the
 * main-thread queue, the visibility of the console, the attribution service, and the defaults and
 * final report of the remote configuration. GameInitialManager and FirebaseManager sit on
 * different objects and work together through callbacks, so the tests judge the sequence mostly by
 * the order and presence of log lines. Other tests disable the manager early, restart offline or
 * change scenes during a fetch. The last one uses AppsFlyerService directly, without a scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/services/LocalAttributionClient.h"
#include "services/AppsFlyerService.h"
#include "services/GameInitialManager.h"
#include "ScriptedRemoteConfig.h"
#include "ServiceSceneFixture.h"

namespace {

using Tandrel::Utils::AppsFlyerService;
using Tandrel::Utils::DoOnMainThread;
using Tandrel::Utils::GameInitialManager;

// Disables the start-up manager in its own first activation, before any main-thread task can run.
class DisableStartUp : public hole::Component {
public:
    // Requires a GameInitialManager on the same object, which StartUpScene arranges through
    // `extra`.
    void Start() override { GetComponent<GameInitialManager>()->SetEnabled(false); }
};

// The root object named `name`, active or not.
hole::SceneObject* RootNamed(hole::Engine& engine, const std::string& name) {
    // Looks at root objects only and returns the first match, or nullptr if there is none.
    for (hole::SceneObject* root : engine.activeScene().rootObjects())
        if (root->name() == name) return root;
    return nullptr;
}

// The reported values joined by commas, here with no fetched value among them. Tests with fetched
// values expect the same four fields with different contents.
constexpr const char* DefaultsReport = "Get Remote Config ==>default value,1,2,not setup variable";

// The services part of a start-up scene; `extra` goes into the start-up manager's object.
std::string StartUpScene(bool isShowGM, bool consoleActive, const std::string& extra = "") {
    // gmCommand refers to the console object by its id, 3. `extra` lands directly behind the
    // closing brace of the first component, so a non-empty one has to begin with a comma.
    return std::string(R"({"objects": [
      {"name": "StartUp", "components": [{"type": "GameInitialManager", "gmCommand": 3, "isShowGM": )") +
           (isShowGM ? "true" : "false") + "}" + extra + R"(]},
      {"id": 3, "name": "GMCommand", "active": )" +
           (consoleActive ? "true" : "false") + R"(},
      {"name": "FirebaseManager", "components": [{"type": "FirebaseManager"}]}]})";
}

class GameInitialManagerThreads : public servicetest::ServiceSceneFixture {
protected:
    GameInitialManagerThreads() {
        // The scene loader finds component types by their registered name, so this must happen
        // before a scene that mentions "TestDisableStartUp" is loaded.
        hole::TypeRegistry::Instance().Register<DisableStartUp>("TestDisableStartUp");
        hole::ServiceSettings settings;
        // The key comes from the service settings, not from the scene, and has to be there before
        // a scene starts the attribution service.
        settings.SetText("attribution_dev_key", "build-dev-key-0123456789");
        hole::Services::SetSettings(settings);
    }
    // Covers three channels, so that a check for absence cannot pass merely because a line moved
    // from one channel to another.
    static bool Logged(const std::string& fragment) {
        return LogHas(fragment, hole::LogChannel::Message) || LogHas(fragment, hole::LogChannel::Warning) ||
               LogHas(fragment, hole::LogChannel::Error);
    }
};

TEST_F(GameInitialManagerThreads, TheStartUpSequenceStartsEveryServiceAndReportsTheDefaultsWhenOffline) {
    hole::Services::SetOffline(true);
    LoadJson(StartUpScene(false, true));
    Settle();
    // The scene text contains no such object: the queue was created during start-up. It belongs in
    // the persistent scene so that queued work outlives the start-up scene.
    ASSERT_TRUE(DoOnMainThread::IsInstanceValid());
    EXPECT_EQ(DoOnMainThread::Instance()->gameObject().name(), "[@DoOnMainThread]");
    EXPECT_EQ(&DoOnMainThread::Instance()->gameObject().scene(), &engine->persistentScene());
    // isShowGM false: the console goes inactive although the scene had it active.
    hole::SceneObject* console = RootNamed(*engine, "GMCommand");
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->activeSelf());

    // The client became ready: defaults set, then the fetch (offline: it fails) reported.
    const int defaults = LogIndex("GameInitialManager->SetDefaultValueForRemoteConfig");
    const int report = LogIndex("GameInitialManager->OnRemoteConfigFetchComplete:False");
    const int values = LogIndex(DefaultsReport);
    // Checked first because a missing line has a negative index and would pass as the earliest.
    // The order matters: with the defaults set after the report, the values below would not be
    // there to print.
    EXPECT_GE(defaults, 0);
    EXPECT_LT(defaults, report);
    EXPECT_LT(report, values);
    EXPECT_TRUE(LogHas(DefaultsReport, hole::LogChannel::Warning));

    // The interface does not expose what the client was started with, so the test needs the local
    // implementation.
    auto* attribution = dynamic_cast<hole::LocalAttributionClient*>(&hole::Services::Attribution());
    ASSERT_NE(attribution, nullptr);
    EXPECT_TRUE(attribution->IsStarted());
    EXPECT_EQ(attribution->DeveloperKey(), "build-dev-key-0123456789");
    EXPECT_EQ(attribution->AppId(), hole::Application::identifier());
    EXPECT_EQ(attribution->CallbackObject(), "AppsFlyerTrackerCallbacks");
    // Conversion data is addressed by object name to the object that carries GameInitialManager,
    // not to the callback object above.
    EXPECT_EQ(attribution->ConversionDataObject(), "StartUp");
    EXPECT_TRUE(AppsFlyerService::Instance()->IsInitAppFlyerSuccess);
    EXPECT_EQ(hole::Services::Events()->Count({"attribution", "launch", ""}), 1u);
    const auto opened = hole::Services::Events()->Events({"attribution", "event", "af_open_session"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].parameters.dump(), R"({"af_count":"1"})");
    // The key must reach the client without appearing in the log.
    EXPECT_FALSE(Logged("build-dev-key-0123456789"));
}

TEST_F(GameInitialManagerThreads, FetchedValuesAreReportedOnceActivated) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene starts the fetch.
    std::ofstream(folder_.path() / "remote_config_server.json")
        << R"({"qel_test_value": "from server", "default_max_games_between_interstitial_ads": 3})";
    LoadJson(StartUpScene(false, false));
    Settle();
    EXPECT_TRUE(LogHas("GameInitialManager->OnRemoteConfigFetchComplete:True", hole::LogChannel::Warning));
    // The server supplies two keys. Compared with the defaults, the first field changes to "from
    // server" and the second from 1 to 3, while the third keeps its default 2.
    EXPECT_TRUE(LogHas("Get Remote Config ==>from server,3,2,not setup variable", hole::LogChannel::Warning));
}

TEST_F(GameInitialManagerThreads, AFreshInstallOnlineGetsTheShippedValuesAndAnOfflineRestartKeepsThem) {
    LoadJson(StartUpScene(false, false));
    Settle();
    const std::string shipped = "Get Remote Config ==>remote value,2,30,not setup variable";
    EXPECT_TRUE(LogHas(shipped, hole::LogChannel::Warning));
    EXPECT_TRUE(
        LogHas("RemoteConfig Remote data loaded and ready (last fetch time 20", hole::LogChannel::Message));

    // The next start is offline: the fetch fails and the report shows the values last activated.
    engine.reset();
    // Workers must be idle before the queue is emptied, since a running continuation could still
    // add a task. Tasks left over would otherwise run in the next engine.
    hole::ServiceWorkers::WaitIdle();
    DoOnMainThread::DiscardTasks();
    hole::Services::Reset();
    hole::Services::SetOffline(true);
    // The first start already logged the same values, so without clearing, the last check would
    // pass on the old line.
    hole::Log::ClearRecent();
    engine = std::make_unique<hole::Engine>();
    LoadJson(StartUpScene(false, false));
    Settle();
    EXPECT_TRUE(LogHas("GameInitialManager->OnRemoteConfigFetchComplete:False", hole::LogChannel::Warning));
    EXPECT_TRUE(LogHas(shipped, hole::LogChannel::Warning));
}

TEST_F(GameInitialManagerThreads, IsShowGMDecidesTheConsolesActivity) {
    // Tries the four combinations, because a manager that only hides or only shows the console
    // would pass with some of them.
    for (const bool show : {false, true}) {
        for (const bool startsActive : {false, true}) {
            engine.reset();
            hole::ServiceWorkers::WaitIdle();
            DoOnMainThread::DiscardTasks();
            engine = std::make_unique<hole::Engine>();
            LoadJson(StartUpScene(show, startsActive));
            engine->Step();
            hole::SceneObject* console = RootNamed(*engine, "GMCommand");
            ASSERT_NE(console, nullptr);
            // The expected state is `show` alone; what the scene says about the console must not
            // matter.
            EXPECT_EQ(console->activeSelf(), show) << "shown " << show << ", active before " << startsActive;
        }
    }
}

TEST_F(GameInitialManagerThreads, DisabledBeforeTheClientIsReadyItNeitherSetsDefaultsNorReports) {
    LoadJson(StartUpScene(false, false, R"(, {"type": "TestDisableStartUp"})"));
    Settle();
    // Shows that the client did become ready. The lines missing below are therefore due to the
    // disabled manager and not to a start-up that stopped early.
    EXPECT_TRUE(LogHas("RemoteConfig configured and ready!", hole::LogChannel::Message));
    EXPECT_FALSE(Logged("GameInitialManager->SetDefaultValueForRemoteConfig"));
    EXPECT_FALSE(Logged("GameInitialManager->OnRemoteConfigFetchComplete"));
    EXPECT_FALSE(Logged("Get Remote Config"));
}

TEST_F(GameInitialManagerThreads, AFetchThatEndsAfterTheGameSceneTookOverIsStillReported) {
    auto config = std::make_shared<servicetest::ScriptedRemoteConfig>();
    hole::Services::SetRemoteConfig(config);
    config->SetInfo({3.0, hole::FetchStatus::Success, hole::FetchFailureReason::None, 0.0});
    // Both managers hang below an object with GlobalData, which carries its children across the
    // scene change. LoadingScreen stands outside it and shows that the old scene was really
    // unloaded.
    const std::string startup = R"({"objects": [
      {"name": "Services", "components": [{"type": "GlobalData"}], "children": [
        {"name": "StartUp", "components": [{"type": "GameInitialManager"}]},
        {"name": "FirebaseManager", "components": [{"type": "FirebaseManager"}]}]},
      {"name": "LoadingScreen"}]})";
    engine->scenes().SetBuildScenes(
        {{"startup", hole::SceneFile::FromText("startup", startup)},
         {"game", hole::SceneFile::FromText("game", R"({"objects": [{"name": "Game"}]})")}});
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    Settle();
    // The fetch has been started and is still open, because the scripted client ends it only on
    // request.
    ASSERT_EQ(config->Fetches(), 1);
    EXPECT_TRUE(Logged("GameInitialManager->SetDefaultValueForRemoteConfig"));
    // Unlike LoadSceneNow above, this takes effect in the following step.
    engine->scenes().LoadScene(1);
    engine->Step();
    ASSERT_NE(engine->Find("Game"), nullptr);
    ASSERT_EQ(engine->Find("LoadingScreen"), nullptr);
    config->Fetch().SetResult({});
    Settle();
    EXPECT_TRUE(LogHas("GameInitialManager->OnRemoteConfigFetchComplete:True", hole::LogChannel::Warning));
    // The scripted client returns the defaults it was given even after a successful fetch, so a
    // report of True goes with the default values here.
    EXPECT_TRUE(LogHas(DefaultsReport, hole::LogChannel::Warning));
}

class AppsFlyerServiceTest : public servicetest::ServiceSceneFixture {};

// The overload with a name alone adds af_count "1"; the one with a map adds nothing, so "purchase"
// has no af_count.
TEST_F(AppsFlyerServiceTest, EventsByNameCarryExactlyOneCountAndMapsAreSentAsGiven) {
    AppsFlyerService* service = AppsFlyerService::Instance();
    service->TrackEvent("level_done");
    service->TrackEvent("purchase", {{"item", "hole_skin"}, {"price", "0"}});
    service->AppsFlyerTrackerCallbacks();
    // Returns the parameters only if exactly one row exists. Otherwise the text names the number
    // of rows, so a failed comparison shows whether the event was missing or doubled.
    auto params = [](const char* name) {
        const auto rows = hole::Services::Events()->Events({"attribution", "event", name});
        return rows.size() == 1 ? rows[0].parameters.dump() : std::to_string(rows.size()) + " rows";
    };
    EXPECT_EQ(params("level_done"), R"({"af_count":"1"})");
    EXPECT_EQ(params("purchase"), R"({"item":"hole_skin","price":"0"})");
    EXPECT_EQ(params("af_android_conversion"), R"({"af_count":"1"})");
    // Sending events does not mark the service as initialized; the flag stays false because
    // nothing here started it.
    EXPECT_FALSE(service->IsInitAppFlyerSuccess);
}

}  // namespace
