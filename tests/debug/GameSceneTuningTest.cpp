/*
 * Loads the shipped game scene and checks that its tuning panel and the player hold the same
 * values. Each test calls Load, which loads scene 0 and steps physics once, and then reaches the
 * live objects through the static Instance handles or a search by type. Edits go in through a
 * field's text or a preset button's click and are read back from the player. DebugField::values is
 * static and not tied to a scene, so the fixture clears it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RegisterTypes.h"
#include "debug/DebugConfigButton.h"
#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "debug/SwitchDebug.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "levels/LevelGenerator.h"
#include "levels/ValidatedScene.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

// The shipped game scene's tuning panel, loaded from assets/ through the validating loader.
class GameSceneTuningTest : public hole::test::EngineFixture {
protected:
    // Only makes scene 0 known to the engine and loads nothing, so a test can still look at
    // templates before it calls Load. The component types are registered first because scene files
    // name their components by type, and the settings file lies in the temporary folder.
    GameSceneTuningTest() {
        hole_app::RegisterAllTypes();
        hole::Services::Reset();
        hole::Settings::Open(folder_.settingsFile());
        engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
        engine->AddSystem(std::make_unique<hole::TweenSystem>());
        LevelGenerator::ResetRandomMode();
        DebugField::values.clear();
        auto file = std::make_shared<hole::SceneFile>("scenes/game.json");
        engine->scenes().SetBuildScenes({{"game", std::make_shared<ValidatedScene>(file)}});
    }
    // The order matters: the engine and its objects go while the services still exist, then the
    // workers run dry, and only then are the services reset.
    ~GameSceneTuningTest() override {
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
        DebugField::values.clear();
    }
    // A failing ASSERT returns from this function only, so the calling test goes on and has to
    // check the pointers it fetches.
    void Load() {
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
        StepPhysics(1);
    }

    // As a member it outlives the destructor's body, so the folder is still there while the
    // workers finish.
    hole::testsupport::TempDataFolder folder_;
};

TEST_F(GameSceneTuningTest, ThePanelComesAfterTheGameManagerStartsHiddenAndKeepsTheHolesOwnValues) {
    // The hole's values as its template stores them, before any panel writes them.
    auto document = hole::SceneDocuments::Get("templates/hole.json");
    // Stays null if no component has the type Player, which the is_object check catches before any
    // key is read.
    nlohmann::json player;
    for (const auto& component : document->json["objects"][0]["components"])
        if (component["type"] == "Player") player = component;
    ASSERT_TRUE(player.is_object());

    Load();
    DebugPanel* panel = DebugPanel::Instance.get();
    ASSERT_NE(panel, nullptr);
    // A strict comparison, so it also fails if panel and manager share one root.
    EXPECT_GT(panel->gameObject().RootIndex(), GameManager::Instance->gameObject().RootIndex());
    SwitchDebug* panelSwitch = engine->FindObjectOfType<SwitchDebug>();
    ASSERT_NE(panelSwitch, nullptr);
    ASSERT_NE(panelSwitch->DebugPanel.get(), nullptr);
    EXPECT_FALSE(panelSwitch->DebugPanel->activeSelf());

    const Player& tuned = *GameManager::Instance->player.get();
    // Expected values come from the template, so retuning the hole there needs no change here. The
    // comparison is exact: the panel must not alter a value even slightly when it writes it.
    EXPECT_EQ(tuned.DefaultSpeed, player["DefaultSpeed"].get<float>());
    EXPECT_EQ(tuned.BoostSpeed, player["BoostSpeed"].get<float>());
    EXPECT_EQ(tuned.TransitionInTime, player["TransitionInTime"].get<float>());
    EXPECT_EQ(tuned.DefaultSize, player["DefaultSize"].get<float>());
    // The one value compared with a literal instead of the template's entry.
    EXPECT_EQ(tuned.TransitionOutTime, 0.1f);
    for (const hole::Ref<DebugField>* field :
         {&panel->EnemySpeed, &panel->EnemyTrainSpeed, &panel->EnemyTrainFreq, &panel->EnemyTrainSize,
          &panel->HoleRotationItSelf}) {
        // ASSERT rather than EXPECT, because the next line dereferences the field.
        ASSERT_NE(field->get(), nullptr);
        EXPECT_GT((*field)->GetValue(), 0.0f) << (*field)->TitleText->text;
    }
    for (const hole::Ref<hole::Slider>* slider :
         {&panel->FirstRSlider, &panel->FirstGSlider, &panel->FirstBSlider, &panel->SecondRSlider,
          &panel->SecondGSlider, &panel->SecondBSlider})
        EXPECT_NE(slider->get(), nullptr);
}

TEST_F(GameSceneTuningTest, TheSwitchOpensThePanelAndAnEditReachesTheHoleAndOutlivesTheReload) {
    Load();
    SwitchDebug* found = engine->FindObjectOfType<SwitchDebug>();
    ASSERT_NE(found, nullptr);
    SwitchDebug& panelSwitch = *found;
    // Clicking the button instead of calling the switch also tests the wiring between the two.
    panelSwitch.GetComponent<hole::Button>()->Click();
    ASSERT_TRUE(panelSwitch.DebugPanel->activeSelf());
    StepFrames(1);

    DebugPanel& panel = *DebugPanel::Instance.get();
    // No frame is stepped between the edit and the check, so the new text has to reach the player
    // synchronously. 6.5 has an exact binary form, which makes the exact comparison valid.
    panel.HoldSpeed->ValueText->SetText("6.5");
    EXPECT_EQ(GameManager::Instance->player->BoostSpeed, 6.5f);

    std::string error;
    // The second load replaces the scene, so what follows is looked up anew instead of through
    // panel and panelSwitch, which refer to the first scene's objects.
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    StepPhysics(1);
    EXPECT_EQ(GameManager::Instance->player->BoostSpeed, 6.5f);
    EXPECT_EQ(DebugPanel::Instance->HoldSpeed->ValueText->text(), "6.5");
    EXPECT_FALSE(engine->FindObjectOfType<SwitchDebug>()->DebugPanel->activeSelf())
        << "hidden again after a reload";
}

TEST_F(GameSceneTuningTest, EveryPresetButtonAppliesItsValues) {
    Load();
    SwitchDebug* found = engine->FindObjectOfType<SwitchDebug>();
    ASSERT_NE(found, nullptr);
    SwitchDebug& panelSwitch = *found;
    panelSwitch.GetComponent<hole::Button>()->Click();
    StepFrames(1);
    int presets = 0;
    for (DebugConfigButton* preset : engine->FindObjectsOfType<DebugConfigButton>()) {
        ++presets;
        preset->GetComponent<hole::Button>()->Click();
        // Checked right after its own click, since the next preset overwrites the same player
        // fields. The config's HoldSpeed is what the player calls BoostSpeed.
        EXPECT_EQ(GameManager::Instance->player->DefaultSpeed, preset->config.DefaultSpeed)
            << preset->gameObject().name();
        EXPECT_EQ(GameManager::Instance->player->BoostSpeed, preset->config.HoldSpeed);
    }
    // Without this the test would pass when the search finds no preset at all.
    EXPECT_GE(presets, 2);
}

}  // namespace
