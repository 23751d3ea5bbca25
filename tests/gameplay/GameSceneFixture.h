/*
 * Builds a complete small game out of strings and gives tests short ways to load it, reach its
 * parts and wait for reloads. GameSceneText turns SceneOptions into scene JSON; LoadGame hands
 * that to the loader and steps physics once, and only then do Manager(), Hole() and Progress()
 * have something to return. The level paths in the options are relative to the temporary asset
 * root, where the constructor writes three levels with WriteAsset. The accessors go through static
 * instances, so after a reload they give the new scene's objects.
 */
#pragma once
// A game scene in a test: a temporary assets folder holding level and effect templates, a fresh data
// folder (settings and the local event store), the tween system, a recording ad client, and the game
// scene loaded through the validating loader as the build's only scene, so reloads really happen.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "gameplay/UI.h"
#include "gameplay/UIProgression.h"
#include "levels/LevelGenerator.h"
#include "levels/ValidatedScene.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/services/Services.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/tween/TweenSystem.h"
#include "platform/storage/TempDataFolder.h"
#include "support/EngineFixture.h"

namespace gametest {

// Records what the game asks of the ad mediation.
class RecordingAds : public hole::AdMediationClient {
public:
    // Keys are appended, so that repeated starts can be counted, while `units` holds just the list
    // of the latest call.
    void Init(std::string_view appKey, const std::vector<std::string>& adUnits) override {
        initKeys.emplace_back(appKey);
        units = adUnits;
    }
    void OnApplicationPause(bool isPaused) override { pauses.push_back(isPaused); }
    void LoadInterstitial() override { ++loads; }
    // True from the first load on: showing an ad does not use it up here.
    bool IsInterstitialReady() const override { return loads > 0; }
    void ShowInterstitial(std::string_view placement) override { shows.emplace_back(placement); }
    bool IsShowingInterstitial() const override { return false; }

    std::vector<std::string> initKeys, units, shows;
    std::vector<bool> pauses;
    int loads = 0;
};

// A straight level: the hole's path runs from the template's origin `length` units along +z.
inline std::string StraightLevel(const std::string& name, float length) {
    // PlayerPath refers to id 2, the MovePathEditor component, and not to its object with id 3.
    // std::to_string writes a length of 10 as 10.000000, which is valid JSON. The name is inserted
    // unescaped, so it must hold no quotes or backslashes.
    return R"({"objects": [{"id": 1, "name": ")" + name +
           R"(", "components": [{"type": "MovePath", "PlayerPath": 2}], "children": [
               {"id": 3, "name": "PlayerPath", "components": [{"type": "MovePathEditor", "id": 2,
                "Positions": [{"EndPoint": [0, 0, )" +
           std::to_string(length) + R"(]}]}]}]}]})";
}

struct SceneOptions {
    std::vector<std::string> levels = {"templates/levels/a.json", "templates/levels/b.json",
                                       "templates/levels/c.json"};
    // Scheme i is written with the shade 0.1 * (i + 1), so up to 10 schemes stay within the range
    // 0 to 1.
    int schemes = 4;
    // Written to the scene as the game manager's IsBrannocLevels.
    bool brannoc = true;
    // The number of entries in the manager's WinEffect list, which all name the same template.
    int winEffects = 0;
    // Inserted straight after the Colors list, inside the LevelGenerator component, so text given
    // here has to start with a comma.
    std::string extraLevelGeneratorFields;
};

class GameSceneFixture : public hole::test::EngineFixture {
protected:
    GameSceneFixture() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        hole::RegisterRenderTypes(hole::TypeRegistry::Instance());
        hole::RegisterPhysicsTypes(hole::TypeRegistry::Instance());
        hole::Services::Reset();
        // Read before the root is changed, for the destructor to put back.
        oldAssets_ = hole::AssetPaths::Root();
        assets_ = folder_.path() / "assets";
        hole::AssetPaths::SetRoot(assets_);
        // Documents cached under the former root must not be served for the same relative paths
        // under the new one.
        hole::SceneDocuments::ClearCache();
        hole::Settings::Open(folder_.settingsFile());
        ads = std::make_shared<RecordingAds>();
        hole::Services::SetAdMediation(ads);
        hole::Services::GameAnalytics().Initialize();
        engine->AddSystem(std::make_unique<hole::TweenSystem>());
        // Static members keep their values from test to test within one process, so the level
        // numbers and the random mode are set back here.
        LevelGenerator::_currentLevel = 0;
        LevelGenerator::_currentLevelDisplay = 0;
        LevelGenerator::ResetRandomMode();
        WriteAsset("templates/levels/a.json", StraightLevel("Level A", 10));
        WriteAsset("templates/levels/b.json", StraightLevel("Level B", 12));
        WriteAsset("templates/levels/c.json", StraightLevel("Level C", 14));
        WriteAsset("templates/effects/win.json", R"({"objects": [{"name": "Confetti"}]})");
    }
    ~GameSceneFixture() override {
        // The engine goes first, while the services and the asset files still exist; as a member
        // of the base class it would otherwise outlive folder_. The workers finish next, and only
        // then are the services reset and the old root restored.
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
        hole::AssetPaths::SetRoot(oldAssets_);
        hole::SceneDocuments::ClearCache();
    }

    void WriteAsset(const std::string& path, const std::string& text) {
        const std::filesystem::path file = assets_ / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the cache is cleared and the next load reads the new text.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        hole::SceneDocuments::ClearCache();
    }

    static std::string GameSceneText(const SceneOptions& o) {
        std::string levels, schemes, effects;
        // The opening quote brings a comma with it for all but the first entry: paths a and b give
        // "a", "b", and no paths give an empty list.
        for (const std::string& level : o.levels) levels += (levels.empty() ? "\"" : ", \"") + level + "\"";
        for (int i = 0; i < o.schemes; ++i) {
            // Gives 0.100000 for the first scheme and 0.400000 for the fourth, so the schemes can
            // be told apart by their colours.
            const std::string c = std::to_string(0.1 * (i + 1));
            schemes += std::string(i ? ", " : "") + R"({"BackGround": [)" + c +
                       R"(, 0, 0], "ForeGround": [0, )" + c +
                       R"(, 0], "BackgroundCam": [1, 1, 1], "CameraBackGroundColor": [0, 0, )" + c +
                       R"(], "EnemyColor": [1, 0, 0], "EnemyPathColor": [1, )" + c +
                       R"(, 0], "ForegroundCam": [[1, 1, 1]]})";
        }
        for (int i = 0; i < o.winEffects; ++i)
            effects += std::string(i ? ", " : "") + "\"templates/effects/win.json\"";
        // Fields refer to other parts by id: 13, 16, 23, 30 and 40 belong to components, while 11,
        // 12, 21, 22 and 43 belong to objects. A new part needs an id that is not in use yet. UI
        // is the first root and so stands before GameManager, and the in-game menu and both panels
        // start inactive.
        return R"({"objects": [
  {"id": 10, "name": "UI", "components": [{"type": "UI", "MainMenu": 11, "InGameMenu": 12, "Progression": 13}],
   "children": [
     {"id": 11, "name": "MainMenu"},
     {"id": 12, "name": "InGameMenu", "active": false, "children": [
        {"id": 14, "name": "Progress", "components": [{"type": "UIProgression", "id": 13, "CurrentLevel": 17,
           "NextLevel": 18, "ProgressionImage": 19}], "children": [
           {"name": "Current", "components": [{"type": "Text", "id": 17}]},
           {"name": "Next", "components": [{"type": "Text", "id": 18}]},
           {"name": "Bar", "components": [{"type": "Image", "id": 19, "fillAmount": 0}]}]},
        {"id": 15, "name": "InvincibleBar", "components": [{"type": "InvincibleBar", "id": 16}]}]}]},
  {"id": 20, "name": "GameManager", "components": [
     {"type": "GameManager", "failed": 21, "Win": 22, "vibration": 23, "player": 40, "LevelGenerator": 30,
      "IsBrannocLevels": )" +
               std::string(o.brannoc ? "true" : "false") + R"(, "WinEffect": [)" + effects + R"(]},
     {"type": "VibrationManager", "id": 23}, {"type": "Sprites"}]},
  {"id": 21, "name": "FailPanel", "active": false},
  {"id": 22, "name": "WinPanel", "active": false},
  {"id": 31, "name": "LevelGenerator", "components": [{"type": "LevelGenerator", "id": 30,
     "Levels": [)" +
               levels + R"(], "Colors": [)" + schemes + "]" + o.extraLevelGeneratorFields + R"(}]},
  {"name": "Sun", "components": [{"type": "Light", "id": 51}]},
  {"name": "FillLight", "components": [{"type": "Light", "id": 52}]},
  {"name": "Camera", "components": [{"type": "Camera", "id": 53}]},
  {"id": 41, "name": "Hole", "components": [
     {"type": "Player", "id": 40, "DefaultSpeed": 5, "BoostSpeed": 10, "TransitionInTime": 0.5,
      "TransitionOutTime": 0.1, "DefaultSize": 1, "InvincibleTime": 2, "invincibleBar": 16, "model": 43},
     {"type": "DrawPlayerMovePath"}], "children": [{"id": 43, "name": "Model"}]}
]})";
    }

    // Makes the game scene the build's only scene and loads it now. False with `error` on failure.
    bool LoadGame(const SceneOptions& options, std::string* error = nullptr) {
        auto file = hole::SceneFile::FromText("scenes/game.json", GameSceneText(options));
        engine->scenes().SetBuildScenes({{"game", std::make_shared<ValidatedScene>(file)}});
        std::string message;
        const bool ok = engine->scenes().LoadSceneNow(0, message);
        // Copied on success as well, which overwrites a message left from an earlier load.
        if (error) *error = message;
        // This step is over before LoadGame returns, so it is not part of the step counts that
        // tests take afterwards.
        if (ok) StepPhysics(1);  // first activations
        return ok;
    }

    // Needs a loaded scene, as the handle is dereferenced unchecked. A reference kept from here
    // must not be used after a reload; call again instead.
    GameManager& Manager() const { return *GameManager::Instance.get(); }
    Player& Hole() const { return *Manager().player.get(); }
    UIProgression& Progress() const { return *UI::Instance->Progression.get(); }
    // The two level labels as shown, "current/next".
    std::string ShownLevels() const {
        return Progress().CurrentLevel->text + "/" + Progress().NextLevel->text;
    }
    float Fill() const { return Progress().ProgressionImage->fillAmount; }

    std::size_t EventCount(const std::string& name) const {
        return hole::Services::Events()->Count(hole::EventQuery{"", "progression", name});
    }
    // Steps physics until the game manager object changes (a reload) or `steps` ran; the steps run.
    // The old manager is told apart by its handle, not its address: a new one may reuse the memory.
    int StepsUntilReload(int steps) {
        const hole::Ref<GameManager> before = GameManager::Instance;
        for (int i = 1; i <= steps; ++i) {
            StepPhysics(1);
            // Both conditions are needed: the old manager must be gone and a new one in place. If
            // that happens in the 101st step the result is 101; -1 means that no reload was seen
            // within the limit.
            if (!before && GameManager::Instance) return i;
        }
        return -1;
    }

    // Members are destroyed after the destructor's body, so the folder is still there while the
    // engine and the workers shut down.
    hole::testsupport::TempDataFolder folder_;
    // `assets_` lies inside folder_; `oldAssets_` is the root that was set before this test.
    std::filesystem::path assets_, oldAssets_;
    std::shared_ptr<RecordingAds> ads;
};

}  // namespace gametest
