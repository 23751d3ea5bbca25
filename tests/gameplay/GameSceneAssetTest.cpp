/*
 * Loads the game scene from the assets and checks it as a whole: the win panel's colours against
 * each colour scheme, and each level played to its end with the screen held. The fixture prepares
 * types, services, layers, physics and tweens; a test then calls Load, if need be several times
 * with other saved level numbers. Scene objects are reached through GameManager::Instance and must
 * be fetched again after another Load. Since real data is read, a change to the scene or to a
 * level can fail these tests without a change in the code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/RegisterTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "gameplay/UI.h"
#include "hole/CollectableV2.h"
#include "levels/LevelGenerator.h"
#include "levels/ValidatedScene.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/assets/AssetPaths.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace {

// The shipped game scene, loaded from assets/ through the validating loader and played on physics.
class GameSceneAssetTest : public hole::test::EngineFixture {
protected:
    GameSceneAssetTest() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        hole::RegisterRenderTypes(hole::TypeRegistry::Instance());
        hole::RegisterPhysicsTypes(hole::TypeRegistry::Instance());
        hole::Services::Reset();
        // Opened after the reset and in this test's own folder, so level numbers saved elsewhere
        // have no influence.
        hole::Settings::Open(folder_.settingsFile());
        // The game's layer matrix: swallowed objects (InHole) fall through the ground.
        hole::LoadPhysicsLayers(hole::AssetPaths::Resolve("physics_layers.json"));
        engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
        engine->AddSystem(std::make_unique<hole::TweenSystem>());
        LevelGenerator::ResetRandomMode();
    }
    // The engine is a member of the base class and would otherwise be destroyed only after
    // folder_, so it is dropped by hand first. The workers are then waited for before the services
    // go.
    ~GameSceneAssetTest() override {
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
    }

    bool Load(std::string& error) {
        auto file = std::make_shared<hole::SceneFile>("scenes/game.json");
        // The scene is the only entry of the build list, which makes it index 0 in the load below.
        engine->scenes().SetBuildScenes({{"game", std::make_shared<ValidatedScene>(file)}});
        return engine->scenes().LoadSceneNow(0, error);
    }

    hole::testsupport::TempDataFolder folder_;
};

// Relative luminance and contrast ratio of two opaque colours, as screen readers of colour measure them.
float Luminance(hole::Color c) {
    // Undoes the sRGB curve for one channel, so that black ends up with a luminance of 0 and white
    // with 1.
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
// The lighter colour is always the dividend, so the order of the arguments does not matter. The
// result runs from 1 for equal luminance to 21 for white and black: 1.05 / 0.05.
float Contrast(hole::Color a, hole::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Blends by the opacity of `top` and expects an opaque `under`: black at 0.5 over white gives a
// 0.5 grey. The alpha of `top` is replaced by 1 so that the result is opaque again and can be
// blended over or measured.
hole::Color Over(hole::Color top, hole::Color under) {
    return hole::Color::Lerp(under, {top.r, top.g, top.b, 1.0f}, top.a);
}

TEST_F(GameSceneAssetTest, TheWinPanelsBandStandsOutFromEveryFloor) {
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    GameManager& manager = *GameManager::Instance.get();
    hole::Transform* panel = &manager.Win->transform();
    hole::Transform* band = panel->Find("Backdrop");
    ASSERT_NE(band, nullptr);
    const hole::Color bandColor = band->gameObject().GetComponent<hole::Image>()->color;
    const LevelGenerator& generator = *manager.LevelGenerator.get();
    // With an empty list the loop would not run and the test would pass without having compared a
    // colour.
    ASSERT_FALSE(generator.Colors.empty());
    for (std::size_t i = 0; i < generator.Colors.size(); ++i) {
        // The band lies over the floor (the scheme's ground colour) in the middle of the screen.
        const hole::Color floor = generator.Colors[i].BackGround;
        // Contrast is measured on what is seen, so the band is blended over the floor first and
        // each text is then blended over that result.
        const hole::Color seen = Over(bandColor, floor);
        EXPECT_GE(Contrast(seen, floor), 3.0f) << "scheme " << i << ": the band is lost on the floor";
        for (const char* line : {"Caption", "Sub"}) {
            hole::Transform* text = panel->Find(line);
            ASSERT_NE(text, nullptr) << line;
            EXPECT_GE(Contrast(Over(text->gameObject().GetComponent<hole::Text>()->color, seen), seen), 4.5f)
                << "scheme " << i << ": " << line << " does not read on the band";
        }
    }
}

TEST_F(GameSceneAssetTest, EveryLevelLoadsAndEndsWhileTheScreenIsHeld) {
    // Just a starting value: each pass replaces it with the generator's real count. With 5 levels
    // the bound goes from 3 to 5 during the first pass.
    int levels = 3;
    for (int level = 0; level < levels; ++level) {
        // Saved before the load, so that the new scene starts on this level.
        hole::Settings::SetInts({{"_currentLevel", level}, {"_currentLevelDisplay", level}});
        std::string error;
        ASSERT_TRUE(Load(error)) << error;
        StepPhysics(1);
        GameManager& manager = *GameManager::Instance.get();
        ASSERT_NE(UI::Instance.get(), nullptr);
        EXPECT_EQ(UI::Instance->gameObject().RootIndex(), 0) << "the UI comes before the game manager";
        LevelGenerator& generator = *manager.LevelGenerator.get();
        EXPECT_GE(generator.Levels.size(), 3u);
        levels = static_cast<int>(generator.Levels.size());
        EXPECT_GE(generator.Colors.size(), 4u);
        Player& hole = *manager.player.get();
        MovePath* current = generator.CurrentLevel.get();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(hole.MovePath.get(), current->PlayerPath.get());
        EXPECT_TRUE(hole.IsTesting) << "the game scene arms the hole";

        // Holding all the way the hole runs its path and swallows blocks on the way; the level ends
        // in time, with the finish swallowed (a win) or a danger (a fail), never left hanging.
        auto onGround = [&] {
            // A block counts while it is above y = 0; a swallowed one falls through the ground and
            // drops out of the count.
            std::size_t count = 0;
            for (CollectableV2* block : engine->FindObjectsOfType<CollectableV2>())
                if (block->transform().position().y > 0.0f) ++count;
            return count;
        };
        const std::size_t blocks = onGround();
        manager.HandleInputDown();
        int steps = 0;
        // 1500 steps are 30 s. Failed ends the loop after a win too. It stops in the step that
        // ends the level, before the delayed reload, so the references taken above still point to
        // living objects.
        while (hole.state != Player::State::Failed && steps < 1500) {
            StepPhysics(1);
            ++steps;
        }
        EXPECT_EQ(hole.state, Player::State::Failed) << "level " << level << " did not end";
        // The two flags must differ, so exactly one of the panels is showing.
        EXPECT_NE(manager.Win->activeSelf(), manager.failed->activeSelf()) << "level " << level;
        // A win moves the number on and a fail does not: on level 2 the result is 3 or 2.
        EXPECT_EQ(LevelGenerator::_currentLevelDisplay, manager.Win->activeSelf() ? level + 1 : level);
        EXPECT_LT(onGround(), blocks) << "level " << level << ": blocks are swallowed";
    }
}

}  // namespace
