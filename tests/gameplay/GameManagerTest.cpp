/*
 * Drives the game manager through touches, wins, fails and collected items, and checks the hole's
 * state, the panels, logged events, haptic pulses, saved level numbers and the time until the
 * scene is reloaded. The tests load a generated scene with LoadGame, call the manager's handlers
 * directly and then step physics, where 50 steps are one second. A reload replaces the manager and
 * the hole, so they are reached through Manager() and Hole() and not through kept references.
 * Player::State::Failed marks the end of a level after a win as well as after a fail; the active
 * panel tells the two apart.
 */
#include <gtest/gtest.h>

#include "editor/TestGame.h"
#include "gameplay/GameSceneFixture.h"
#include "paths/MovingItem.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/services/LocalHapticFeedback.h"
#include "platform/services/Services.h"

using gametest::SceneOptions;
using hole::Vector3;

namespace {

// Records the haptic pulses; test play's class-wide flag is restored after each test.
class GameManagerTest : public gametest::GameSceneFixture {
protected:
    // The base constructor has already reset the services, so the recorder set here stays in place
    // for the scene that is loaded later.
    GameManagerTest() {
        haptics = std::make_shared<hole::LocalHapticFeedback>(hole::Services::Clock());
        hole::Services::SetHaptics(haptics);
    }
    // Both settings are static and would carry over into the next test. This body runs before the
    // base class's destructor, so the engine and the services still exist here.
    ~GameManagerTest() override {
        TestGame::isTesting = testingBefore_;
        hole::Application::SetPlatform(hole::RuntimePlatform::Desktop);
    }
    // Tests that care about a fail's pulse compare this count before and after the call, since
    // earlier play may have pulsed too.
    std::size_t Pulses() const { return haptics->Count(hole::HapticFeedbackType::SelectionChange); }

    std::shared_ptr<hole::LocalHapticFeedback> haptics;

private:
    // The initialiser runs while the fixture is built, before a test body can change the flag.
    bool testingBefore_ = TestGame::isTesting;
};

TEST_F(GameManagerTest, FirstTouchStartsTheGameAndHoldsThenReleases) {
    ASSERT_TRUE(LoadGame({}));
    // The mover starts out stopped, and the first touch has to set it going along with the hole.
    hole::SceneObject* item = engine->CreateObject("Mover");
    MovingItem* mover = item->AddComponent<MovingItem>();
    EXPECT_TRUE(mover->isStopped);
    EXPECT_EQ(Hole().state, Player::State::Idle);

    Manager().HandleInputDown();
    EXPECT_EQ(Hole().state, Player::State::HoldMoving);
    EXPECT_TRUE(Manager().IsGameStarted());
    EXPECT_FALSE(mover->isStopped);
    EXPECT_TRUE(UI::Instance->InGameMenu->activeSelf());
    EXPECT_FALSE(UI::Instance->MainMenu->activeSelf());

    Manager().HandleInputUp();
    EXPECT_EQ(Hole().state, Player::State::DefaultMoving);
}

TEST_F(GameManagerTest, WinMarksTheLevelOverLogsTwiceAndReloadsAfterTwoSeconds) {
    ASSERT_TRUE(LoadGame({}));
    Manager().HandleInputDown();
    Manager().HandleWin();
    EXPECT_EQ(Hole().state, Player::State::Failed);
    EXPECT_TRUE(Manager().Win->activeSelf());
    EXPECT_EQ(EventCount("Complete:lvl_0"), 2u) << "one from the manager, one from the generator";
    EXPECT_TRUE(ads->shows.empty()) << "no interstitial after the very first level";
    // Saved numbers count from 0 and the labels from 1: after this win the stored level is 1 and
    // the reloaded scene shows "2/3".
    EXPECT_EQ(hole::Settings::GetInt("_currentLevel"), 1);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevelDisplay"), 1);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    // 2 s are 100 physics steps; the reload happens at the end of the frame the tween completes in.
    const int steps = StepsUntilReload(130);
    // The limit of 130 steps leaves room beyond the expected 100, so a slightly late reload fails
    // with its real count and a missing one with -1.
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 102);
    EXPECT_EQ(ShownLevels(), "2/3") << "the reloaded scene shows the next level";
    EXPECT_EQ(LevelGenerator::_currentLevel, 1);
}

TEST_F(GameManagerTest, LaterWinsAskForAnInterstitial) {
    // Saved before the load, so that the scene starts on level 1. The win is then no longer the
    // very first, which is the case in which the test above sees no ad.
    hole::Settings::SetInts({{"_currentLevel", 1}, {"_currentLevelDisplay", 1}});
    ASSERT_TRUE(LoadGame({}));
    Manager().HandleWin();
    ASSERT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(ads->shows[0], "Level_Complete");
    EXPECT_EQ(EventCount("Complete:lvl_1"), 2u);
    EXPECT_GE(ads->loads, 1) << "an interstitial is loaded at the first activation";
}

TEST_F(GameManagerTest, WinWhileStandingAtThePathsEndStillWins) {
    ASSERT_TRUE(LoadGame({}));
    Manager().HandleInputDown();
    // Holding carries the hole to the path's end, where its state turns to Win before the level
    // has been counted as won. The cap of 200 steps, 4 s, keeps the loop finite, and the ASSERT
    // below reports a hole that never got there.
    for (int i = 0; i < 200 && Hole().state != Player::State::Win; ++i) StepPhysics(1);
    ASSERT_EQ(Hole().state, Player::State::Win);
    Manager().HandleWin();
    EXPECT_EQ(Hole().state, Player::State::Failed);
    EXPECT_EQ(LevelGenerator::_currentLevelDisplay, 1);
}

TEST_F(GameManagerTest, DangerAfterAWinChangesNothing) {
    ASSERT_TRUE(LoadGame({}));
    Manager().HandleWin();
    Manager().HandleFail();
    Manager().HandleWin();
    // The win has already moved the level number from 0 to 1, so a fail logged by mistake could
    // carry either number; both are checked.
    EXPECT_EQ(EventCount("Fail:lvl_1"), 0u);
    EXPECT_EQ(EventCount("Fail:lvl_0"), 0u);
    EXPECT_FALSE(Manager().failed->activeSelf());
    EXPECT_EQ(LevelGenerator::_currentLevelDisplay, 1) << "a second win is ignored";
    // No 1-second timer was started: the reload comes only with the win's 2 seconds.
    EXPECT_GE(StepsUntilReload(130), 100);
}

TEST_F(GameManagerTest, TouchDuringTheWinDelayReloadsAtOnceAndTheOldDelayDiesWithItsScene) {
    ASSERT_TRUE(LoadGame({}));
    Manager().HandleWin();
    // The touch comes 10 steps into the 100-step delay. About 90 remain, so the closing wait of
    // 150 steps runs well past the moment at which the old delay would have fired.
    StepPhysics(10);
    Manager().HandleInputDown();
    // With a limit of 1 the result is 1 only if that very step replaced the manager, and -1
    // otherwise.
    EXPECT_EQ(StepsUntilReload(1), 1) << "reloaded at the end of this frame";
    EXPECT_EQ(ShownLevels(), "2/3");
    EXPECT_EQ(Hole().state, Player::State::Idle);
    // The old scene's 2-second delay must not reload the new scene.
    EXPECT_EQ(StepsUntilReload(150), -1);
}

TEST_F(GameManagerTest, FailWithArmedHoleStopsItAndReloadsTheSameLevelAfterOneSecond) {
    ASSERT_TRUE(LoadGame({}));
    Manager().HandleInputDown();
    StepPhysics(5);
    // Read after the moving steps, so that a pulse given on the way is not taken for the fail's.
    const std::size_t pulsesBefore = Pulses();
    Manager().HandleFail();
    EXPECT_EQ(Hole().state, Player::State::Failed);
    EXPECT_TRUE(Manager().failed->activeSelf());
    EXPECT_EQ(EventCount("Fail:lvl_0"), 1u);
    EXPECT_EQ(Pulses(), pulsesBefore + 1) << "a fail buzzes";
    Manager().HandleFail();
    EXPECT_EQ(EventCount("Fail:lvl_0"), 1u) << "the level is already over";
    EXPECT_EQ(Pulses(), pulsesBefore + 1);
    const int steps = StepsUntilReload(80);
    // One second is 50 steps. The saved numbers checked below stay at 0, which is why the same
    // level comes back.
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 52);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevel"), 0);
    EXPECT_EQ(hole::Settings::GetInt("_currentLevelDisplay"), 0);
    EXPECT_EQ(LevelGenerator::_currentLevel, 0);
}

TEST_F(GameManagerTest, FailOutsideTestPlayKeepsTheStateAndEveryFailLogs) {
    SceneOptions options;
    // With this option and the test flag both off, a fail is logged and the reload is timed, but
    // the state and the panel are left alone. The level therefore does not count as over, and the
    // second fail is logged too instead of being ignored as in the test above.
    options.brannoc = false;
    ASSERT_TRUE(LoadGame(options));
    TestGame::isTesting = false;
    Manager().HandleInputDown();
    const std::size_t pulsesBefore = Pulses();
    Manager().HandleFail();
    Manager().TriggerNoInputFail();
    EXPECT_EQ(Hole().state, Player::State::HoldMoving);
    EXPECT_FALSE(Manager().failed->activeSelf());
    EXPECT_EQ(Pulses(), pulsesBefore) << "outside test play a fail does not buzz";
    EXPECT_EQ(EventCount("Fail:lvl_0"), 2u);
    const int steps = StepsUntilReload(80);
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 52);
}

TEST_F(GameManagerTest, FailDuringTestPlayEndsTheLevel) {
    SceneOptions options;
    options.brannoc = false;
    ASSERT_TRUE(LoadGame(options));
    // The same scene options as in the test above, but with the flag on: now the fail does change
    // the state and show the panel.
    TestGame::isTesting = true;
    Manager().HandleFail();
    EXPECT_EQ(Hole().state, Player::State::Failed);
    EXPECT_TRUE(Manager().failed->activeSelf());
}

TEST_F(GameManagerTest, WinEffectsStandOneUnitApartAboveTheHole) {
    SceneOptions options;
    options.winEffects = 3;
    ASSERT_TRUE(LoadGame(options));
    // The hole is moved off the origin so that effects placed at a fixed spot would fail the
    // checks.
    Hole().transform().SetPosition(Vector3(2, 0, 5));
    Manager().HandleWin();
    std::vector<Vector3> heights;
    // The effects are found among the scene's roots by the name of their template's object. The
    // checks below rely on the order of the roots: the copy with index i stands i units above the
    // hole.
    for (hole::SceneObject* root : engine->activeScene().rootObjects()) {
        if (root->name() == "Confetti" && !root->IsDestroyed())
            heights.push_back(root->transform().position());
    }
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_EQ(heights[0], Vector3(2, 0, 5));
    EXPECT_EQ(heights[1], Vector3(2, 1, 5));
    EXPECT_EQ(heights[2], Vector3(2, 2, 5));
}

TEST_F(GameManagerTest, CollectPopsTheModelAndInvincibleStartsThePeriod) {
    ASSERT_TRUE(LoadGame({}));
    // The reference stays usable because nothing in this test reloads the scene.
    const hole::Transform& model = Hole().model->transform();
    Manager().HandleCollect(0);
    // No frame has run yet: the scale jumps to 1.1 within the call and has to be back at 1 after
    // 30 frames, half a second.
    EXPECT_EQ(model.localScale(), Vector3(1.1f, 1.1f, 1.1f)) << "the pop";
    EXPECT_FALSE(Hole().IsInvincible);
    StepFrames(30);
    EXPECT_EQ(model.localScale(), Vector3(1, 1, 1)) << "and back";
    Manager().HandleCollect(GameManager::kInvincibleItem);
    EXPECT_EQ(model.localScale(), Vector3(1.1f, 1.1f, 1.1f));
    EXPECT_TRUE(Hole().IsInvincible);
}

// The ad mediation starts on the phones with the platform's own key and the one ad unit, and hears
// of every pause and resume.
TEST_F(GameManagerTest, AdMediationStartsOnPhonesWithTheirKeyAndHearsPauses) {
    struct Case {
        hole::RuntimePlatform platform;
        const char* key;  // the settings key of the app key; none: not started
    };
    const Case cases[] = {
        {hole::RuntimePlatform::Android, "ad_mediation_app_key_android"},
        {hole::RuntimePlatform::IPhone, "ad_mediation_app_key_ios"},
        {hole::RuntimePlatform::Desktop, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "desktop");
        // One recorder serves all three cases and appends to its lists, so they are emptied before
        // the next load.
        ads->initKeys.clear();
        ads->units.clear();
        ads->pauses.clear();
        // Set before the load, because the ads are started while the scene comes up.
        hole::Application::SetPlatform(c.platform);
        ASSERT_TRUE(LoadGame({}));
        if (c.key) {
            const std::string key = hole::Services::Settings().Text(c.key);
            EXPECT_FALSE(key.empty());
            // Comparing with a list of one key also proves that the ads were started just once in
            // this load.
            EXPECT_EQ(ads->initKeys, std::vector<std::string>{key});
            EXPECT_EQ(ads->units, std::vector<std::string>{"interstitial"});
        } else {
            EXPECT_TRUE(ads->initKeys.empty());
        }
        // The handler is called directly, and the pauses are expected on the desktop too, where
        // the ads were not started.
        Manager().OnApplicationPause(true);
        Manager().OnApplicationPause(false);
        EXPECT_EQ(ads->pauses, (std::vector<bool>{true, false}));
    }
}

}  // namespace
