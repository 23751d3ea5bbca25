/*
 * Brings up the publisher services and traces what remote configuration yields. Start sets the
 * services going, and the rest answers events: a successful dependency check leads to
 * SetDefaultValueForRemoteConfig, and a finished fetch to OnRemoteConfigFetchComplete, which reads
 * the same four keys back. These two methods share no member state, only the key names and value
 * types, so a key changed in one has to change in the other.
 */
#include "services/GameInitialManager.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Services.h"
#include "services/AppsFlyerService.h"
#include "services/BuildKey.h"
#include "services/Development.h"
#include "services/DoOnMainThread.h"
#include "services/FirebaseManager.h"

namespace Tandrel::Utils {

void GameInitialManager::OnEnable() {
    FirebaseManager::onRemoteConfigFetchComplete.Add(this, &GameInitialManager::OnRemoteConfigFetchComplete);
    FirebaseManager::onCheckFirebaseDependencyFinish.Add(this,
                                                         &GameInitialManager::CheckFirebaseDependencyFinish);
}

// Each Remove names the same object and method as its Add in OnEnable. A listener added there
// without its match here would stay registered while the component is disabled.
void GameInitialManager::OnDisable() {
    FirebaseManager::onRemoteConfigFetchComplete.Remove(this,
                                                        &GameInitialManager::OnRemoteConfigFetchComplete);
    FirebaseManager::onCheckFirebaseDependencyFinish.Remove(
        this, &GameInitialManager::CheckFirebaseDependencyFinish);
}

void GameInitialManager::Start() {
    // The queue's object must exist, made here on the main thread, before any worker queues work.
    DoOnMainThread::Instance();
    if (FirebaseManager* firebase = FirebaseManager::instance()) firebase->Init();
    // The flag is read once, here, so setting isShowGM after Start has run leaves the console
    // object as it is. An empty gmCommand skips the step.
    if (hole::SceneObject* console = gmCommand.get()) console->SetActive(isShowGM);
    AppsFlyerService::Instance()->Init(BuildKey(appsflyer_dev_key, "attribution_dev_key"),
                                       BuildKey(appsflyer_ios_itune_app_id, "ios_store_app_id"));
}

void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
    if (result) SetDefaultValueForRemoteConfig();
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
    Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", LogType::Warning);
    hole::Services::RemoteConfig().SetDefaults({
        {"qel_test_value", "default value"},
        {"default_max_games_between_interstitial_ads", 1},
        {"delay_in_seconds_between_interstitial_ads", 2.0},
        {"variable_not_setup_in_remote_config", "not setup variable"},
    });
}

void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
    Development::Log(
        std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (result ? "True" : "False"),
        LogType::Warning);
    // The values are read whether or not the fetch succeeded, so a failed fetch is logged with
    // them too. With only the defaults in force, the line starts "Get Remote Config ==>default
    // value,1," and ends with "not setup variable".
    const hole::RemoteConfigClient& config = hole::Services::RemoteConfig();
    const std::string testValue = config.GetValue("qel_test_value").StringValue();
    const std::int64_t maxGames = config.GetValue("default_max_games_between_interstitial_ads").LongValue();
    const double delay = config.GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue();
    const std::string notSetUp = config.GetValue("variable_not_setup_in_remote_config").StringValue();
    Development::Log("Get Remote Config ==>" + testValue + "," + std::to_string(maxGames) + "," +
                         hole::NumberText::Format(delay) + "," + notSetUp,
                     LogType::Warning);
}

void GameInitialManager::ShowLog(const std::string& log) {
    hole::Log::Warning("GameInitialManager->" + log);
}

void GameInitialManager::Reflect(hole::TypeBuilder<GameInitialManager>& t) {
    // The strings are the names under which the scene's stored values reach these members, so
    // renaming one means changing the scenes that use it.
    t.Field("appsflyer_dev_key", &GameInitialManager::appsflyer_dev_key)
        .Field("appsflyer_ios_itune_app_id", &GameInitialManager::appsflyer_ios_itune_app_id)
        .Field("isShowGM", &GameInitialManager::isShowGM)
        .Field("gmCommand", &GameInitialManager::gmCommand);
}

}  // namespace Tandrel::Utils
