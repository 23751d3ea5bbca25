/*
 * Drives the level's on-screen parts inside a loaded game scene: the progress display, the two
 * menus, the invincibility bar, the touch target and the restart button. Each test calls LoadGame
 * first, because the parts it checks, or the effects it waits for, live in that scene. After that
 * a test acts through the same calls the game uses and advances time by hand with StepPhysics or
 * StepFrames.
 */
#include <gtest/gtest.h>

#include "gameplay/GameSceneFixture.h"
#include "gameplay/InputTarget.h"
#include "gameplay/InvincibleBar.h"
#include "gameplay/RestartButton.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

using hole::Vector3;

namespace {

class LevelUiTest : public gametest::GameSceneFixture {};

TEST_F(LevelUiTest, SetUpShowsTheLevelAndTheNextOne) {
    ASSERT_TRUE(LoadGame({}));
    Progress().SetUp(5);
    EXPECT_EQ(ShownLevels(), "5/6");
    Progress().UpdateFillAmount(0.25f);
    EXPECT_EQ(Fill(), 0.25f);
}

TEST_F(LevelUiTest, ProgressFollowsTheHoleAlongItsPath) {
    ASSERT_TRUE(LoadGame({}));
    // A press followed by a release sets the hole moving at its normal speed; 50 steps of 0.02 s
    // at speed 5 give the 5 units.
    Manager().HandleInputDown();
    Manager().HandleInputUp();
    StepPhysics(50);  // about 5 of the path's 10 units at speed 5
    EXPECT_GT(Fill(), 0.4f);
    EXPECT_LT(Fill(), 0.6f);
}

TEST_F(LevelUiTest, OpenUiNeedsBothMenus) {
    ASSERT_TRUE(LoadGame({}));
    UI& ui = *UI::Instance.get();
    ui.OpenUI(UI::UiType::InGameMenu);
    EXPECT_FALSE(ui.MainMenu->activeSelf());
    EXPECT_TRUE(ui.InGameMenu->activeSelf());
    ui.OpenUI(UI::UiType::MainMenu);
    EXPECT_TRUE(ui.MainMenu->activeSelf());
    ui.InGameMenu = nullptr;
    ui.OpenUI(UI::UiType::InGameMenu);
    EXPECT_TRUE(ui.MainMenu->activeSelf()) << "nothing changes with a menu missing";
}

// At 60 frames a second, 30 frames are half of the 1 s run. The second ShowBar drops what was left
// of it: 60 frames are then half of 2 s, and 122 frames lie past its end.
TEST_F(LevelUiTest, InvincibleBarRestartsAtFullWidthWithTheNewDuration) {
    ASSERT_TRUE(LoadGame({}));
    UI::Instance->OpenUI(UI::UiType::InGameMenu);
    StepFrames(1);
    InvincibleBar& bar = *Hole().invincibleBar.get();
    EXPECT_EQ(bar.transform().localScale().x, 0.0f) << "the bar starts invisible";
    bar.ShowBar(1.0f);
    StepFrames(30);
    EXPECT_NEAR(bar.transform().localScale().x, 0.5f, 0.03f) << "linear";
    bar.ShowBar(2.0f);
    EXPECT_EQ(bar.transform().localScale().x, 1.0f);
    StepFrames(60);
    EXPECT_NEAR(bar.transform().localScale().x, 0.5f, 0.03f);
    StepFrames(62);
    EXPECT_EQ(bar.transform().localScale().x, 0.0f);
    // Only the width shrinks; the height keeps its scale.
    EXPECT_EQ(bar.transform().localScale().y, 1.0f);
}

TEST_F(LevelUiTest, InputTargetTurnsPointerEventsIntoTouches) {
    ASSERT_TRUE(LoadGame({}));
    InputTarget* target = engine->CreateObject("Touch")->AddComponent<InputTarget>();
    hole::PointerEventData data;
    target->OnPointerDown(data);
    EXPECT_EQ(Hole().state, Player::State::HoldMoving);
    target->OnPointerUp(data);
    EXPECT_EQ(Hole().state, Player::State::DefaultMoving);
}

TEST_F(LevelUiTest, RestartButtonReloadsTheScene) {
    ASSERT_TRUE(LoadGame({}));
    hole::SceneObject* object = engine->CreateObject("Restart");
    hole::Button* button = object->AddComponent<hole::Button>();
    object->AddComponent<RestartButton>();
    StepFrames(1);
    button->onClick.Invoke();
    EXPECT_EQ(StepsUntilReload(1), 1);
}

}  // namespace
