/*
 * Checks how the hole moves along its path, and how its speed, size and invincibility change over
 * time. Most tests build a small scene from text through MakeHole, write the hole's state directly
 * in place of touches, and step physics or frames by a counted amount. One physics step is 0.02 s
 * and one frame 1/60 s, and the expected counts follow from these. The last test uses the full
 * game scene, where the level start decides whether the hole is armed.
 */
#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "gameplay/GameSceneFixture.h"
#include "platform/storage/Settings.h"
#include "gameplay/Player.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

// A hole on a straight path of one point `length` units along +x, armed and at the path's start.
class PlayerTest : public hole::test::EngineFixture {
protected:
    // Types must be known before LoadJson meets their names, and the tween system is there to
    // advance the animations a hole starts.
    PlayerTest() {
        hole_app::RegisterAllTypes();
        engine->AddSystem(std::make_unique<hole::TweenSystem>());
    }

    // The extra fields must begin with a comma. They come after the defaults, so a repeated key
    // overrides the earlier one: "DefaultSpeed": 5 replaces 4.
    Player& MakeHole(float length, const std::string& playerFields = "") {
        auto created = LoadJson(R"({"objects": [
          {"id": 1, "name": "Level", "components": [{"type": "MovePath", "PlayerPath": 3}], "children": [
            {"id": 2, "name": "Path", "components": [{"type": "MovePathEditor", "id": 3,
              "Positions": [{"EndPoint": [)" +
                                std::to_string(length) + R"(, 0, 0]}]}]}]},
          {"id": 5, "name": "Visual", "scale": [3, 3, 3]},
          {"id": 4, "name": "Hole", "components": [{"type": "Player", "DefaultSpeed": 4, "BoostSpeed": 8,
            "TransitionInTime": 0.5, "TransitionOutTime": 0.1, "DefaultSize": 2, "holeVisual": 5,
            "IsTesting": true)" +
                                playerFields + R"(}]}]})");
        // Children are counted right after their parent, so "Path" takes index 1, "Visual" 2 and
        // "Hole" 3. Adding an object to the text shifts these.
        level_ = created[0]->GetComponent<MovePath>();
        visual_ = created[2];
        Player& player = *created[3]->GetComponent<Player>();
        player.InitLevel(*level_);
        return player;
    }

    // Both point into the scene of the latest MakeHole call.
    MovePath* level_ = nullptr;
    hole::SceneObject* visual_ = nullptr;
};

// A step adds 0.02 / 0.5 = 0.04 while holding, so 24 steps reach 0.96 and the 25th reaches 1.
// After release a step takes off 0.02 / 0.1 = 0.2. The path is 1000 units long so that the hole
// cannot arrive and change state meanwhile.
TEST_F(PlayerTest, HoldingEasesToBoostIn25StepsAndReleaseReachesZeroOnTheSixth) {
    Player& hole = MakeHole(1000);
    hole.state = Player::State::HoldMoving;
    StepPhysics(1);
    EXPECT_FLOAT_EQ(hole.HoldLerp(), 0.04f);
    StepPhysics(23);
    EXPECT_LT(hole.HoldLerp(), 1.0f) << "24 steps are not yet full boost";
    StepPhysics(1);
    EXPECT_EQ(hole.HoldLerp(), 1.0f);

    hole.state = Player::State::DefaultMoving;
    StepPhysics(5);
    EXPECT_GT(hole.HoldLerp(), 0.0f) << "32-bit rounding leaves a rest after five steps of 0.2";
    EXPECT_LT(hole.HoldLerp(), 1e-6f);
    StepPhysics(1);
    EXPECT_EQ(hole.HoldLerp(), 0.0f);
}

// At speed 5 a step covers 0.1 units, so 10 units take 100 steps, give or take one for rounding.
// The position is compared exactly, which holds only because arrival places the hole on the point
// itself.
TEST_F(PlayerTest, ArrivalOnAStraightPathSnapsOntoThePointAndWins) {
    Player& hole = MakeHole(10, R"(, "DefaultSpeed": 5)");
    hole.state = Player::State::DefaultMoving;
    int steps = 0;
    while (hole.state != Player::State::Win && steps < 150) {
        StepPhysics(1);
        ++steps;
    }
    ASSERT_EQ(hole.state, Player::State::Win);
    EXPECT_GE(steps, 99);
    EXPECT_LE(steps, 101);
    EXPECT_EQ(hole.transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(hole._currentIndex, 0) << "raised to the point count, then set back to the last point";
    EXPECT_EQ(visual_->transform().localScale(), Vector3(2, 2, 2));
    // The value lies just below 1, about 0.9999993, so a finished path does not compare equal to
    // 1.
    EXPECT_FLOAT_EQ(hole.PathProgress(), 0x1.ffffeap-1f) << "the end reads as the last grid value";

    // A touch turns Win back into moving; the next step finds the hole at the end again.
    hole.state = Player::State::HoldMoving;
    StepPhysics(1);
    EXPECT_EQ(hole.state, Player::State::Win);
    EXPECT_EQ(hole.transform().position(), Vector3(10, 0, 0));
}

TEST_F(PlayerTest, StandingStatesChangeNothing) {
    for (Player::State standing : {Player::State::Idle, Player::State::Failed, Player::State::Win}) {
        Player& hole = MakeHole(10);
        // The hole is moved off the path's start so that a step sending it back there would show.
        // The visual likewise keeps its scale of 3, though DefaultSize is 2.
        hole.transform().SetPosition(Vector3(1, 0, 0));
        hole.state = standing;
        StepPhysics(3);
        EXPECT_EQ(hole.transform().position(), Vector3(1, 0, 0)) << static_cast<int>(standing);
        EXPECT_EQ(visual_->transform().localScale(), Vector3(3, 3, 3)) << static_cast<int>(standing);
        EXPECT_EQ(hole.HoldLerp(), 0.0f);
    }
}

TEST_F(PlayerTest, UnarmedHoleDoesNotMoveAndInitLevelLeavesItUnarmed) {
    Player& hole = MakeHole(10, R"(, "IsTesting": false)");
    EXPECT_FALSE(hole.IsTesting) << "without IsBrannocLevels InitLevel does not arm the hole";
    hole.state = Player::State::DefaultMoving;
    // An armed hole at speed 4 would have covered 0.4 units in these steps.
    StepPhysics(5);
    EXPECT_EQ(hole.transform().position(), Vector3(0, 0, 0));
}

// The second pick-up comes at 0.5 s and must replace the first one's end at 1 s. At 1.2 s only the
// second still counts, with 0.7 s of its 1 s used.
TEST_F(PlayerTest, InvincibilityLastsFromTheLastPickUp) {
    Player& hole = MakeHole(10, R"(, "InvincibleTime": 1)");
    hole.SetInvincible();
    StepFrames(30);  // 0.5 s
    hole.SetInvincible();
    StepFrames(42);  // 1.2 s after the first
    EXPECT_TRUE(hole.IsInvincible);
    StepFrames(20);  // 1.03 s after the second
    EXPECT_FALSE(hole.IsInvincible);
}

TEST_F(PlayerTest, PickUpPopsTheModelAndShrinksBack) {
    Player& hole = MakeHole(10);
    hole.model = visual_;
    hole.AnimateCollect();
    // The pop sets the scale at once and ignores the 3 the visual had before; 20 frames later it
    // rests at exactly 1.
    EXPECT_EQ(visual_->transform().localScale(), Vector3(1.1f, 1.1f, 1.1f));
    StepFrames(20);
    EXPECT_EQ(visual_->transform().localScale(), Vector3(1, 1, 1));
}

// In the game scene the level flag decides whether the level start arms the hole and puts it on the
// path's start.
class PlayerInGameTest : public gametest::GameSceneFixture {};

TEST_F(PlayerInGameTest, TheLevelStartArmsTheHoleOnlyWithTheLevelFlag) {
    for (const bool brannoc : {true, false}) {
        SCOPED_TRACE(brannoc ? "IsBrannocLevels" : "no flag");
        gametest::SceneOptions options;
        options.brannoc = brannoc;
        // Both the saved and the in-memory level go back to 0, so the two rounds start from the
        // same level.
        hole::Settings::SetInt("_currentLevel", 0);
        LevelGenerator::_currentLevel = 0;
        ASSERT_TRUE(LoadGame(options));
        Player& hole = Hole();
        EXPECT_EQ(hole.IsTesting, brannoc);
        EXPECT_NE(hole.MovePath.get(), nullptr) << "the path is taken either way";
        const Vector3 start = hole.MovePath->transform().position();
        // Position and index are moved away from their starting values, so the second InitLevel
        // shows its effect: with the flag it restores both, without it both stay as set here.
        hole.transform().SetPosition(Vector3(7, 0, 7));
        hole._currentIndex = 3;
        hole.InitLevel(*Manager().LevelGenerator->CurrentLevel.get());
        EXPECT_EQ(hole.IsTesting, brannoc);
        EXPECT_EQ(hole._currentIndex, brannoc ? 0 : 3);
        EXPECT_EQ(hole.transform().position(), brannoc ? start : Vector3(7, 0, 7));
    }
}

}  // namespace
