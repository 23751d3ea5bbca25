/*
 * Lets physics carry blocks into the hole from end to end. A trigger volume moves a block to layer
 * 12, the block drops through the ground, and the shredder below consumes it, which shows in
 * haptics and progression events. Each test calls LoadLevel first, with blocks written by Block,
 * and then steps physics up to a fixed limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/HoleTestScene.h"

using namespace hole;

namespace {

class HoleSwallow : public test::HoleTestScene {
protected:
    void LoadLevel(const std::string& objects) {
        LoadGame("", "", test::kHoleVolumes);
        LoadJson(R"({"objects": [
            {"name": "Ground", "layer": 10, "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}, )" +
                     objects + "]}",
                 "level.json");
        haptics->Clear();
    }
    static std::string Block(const std::string& name, float x, const std::string& extra = "") {
        // A cube of side 0.3 centred at y = 0.15 stands exactly on the ground's top at 0. `extra`
        // holds further components and must begin with a comma.
        return R"({"name": ")" + name + R"(", "tag": "Holable", "position": [)" + std::to_string(x) +
               R"(, 0.15, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]})" +
               extra + "]}";
    }
    // Steps physics until `object` is gone (at most `steps`); returns the steps taken.
    int StepUntilGone(Ref<SceneObject> object, int steps) {
        for (int i = 1; i <= steps; ++i) {
            StepPhysics(1);
            // The Ref turns false once the object is destroyed. Running out of steps gives -1,
            // which fails the callers' check for a value above 0.
            if (!object) return i;
        }
        return -1;
    }
};

TEST_F(HoleSwallow, ABlockOverTheHoleFallsThroughTheGroundAndIsConsumed) {
    // At x = 0.3 the block is within the wide volume's radius of 1.0. The one at 5.0 is far
    // outside and serves as the control.
    LoadLevel(Block("Over", 0.3f) + ", " + Block("Beside", 5.0f));
    Ref<SceneObject> over(Named("Over"));
    SceneObject& beside = *Named("Beside");

    StepPhysics(1);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->layer(), kInHoleLayer);
    StepPhysics(10);
    ASSERT_TRUE(over);
    EXPECT_LT(over->transform().position().y, 0.0f);  // below the ground's surface: it fell through

    EXPECT_GT(StepUntilGone(over, 100), 0);
    EXPECT_EQ(haptics->Count(), 1u);
    // The block beside the hole rests on the ground, on its own layer.
    EXPECT_EQ(beside.layer(), kDefaultLayer);
    EXPECT_NEAR(beside.transform().position().y, 0.15f, 0.02f);
}

TEST_F(HoleSwallow, ADangerObjectIsTakenOnlyByTheInnerVolumeAndFailsTheLevel) {
    // The cube spans x = 0.55 to 0.85, so it reaches into the wide volume (radius 1.0) but not the
    // inner one (radius 0.4).
    LoadLevel(Block("Enemy", 0.7f, R"(, {"type": "DangerItem"})"));
    Ref<SceneObject> enemy(Named("Enemy"));
    StepPhysics(30);  // inside the wide volume only: a near miss is forgiven
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->layer(), kDefaultLayer);
    EXPECT_NEAR(enemy->transform().position().y, 0.15f, 0.02f);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 0);

    // The hole moves on until the enemy is in its middle.
    player->transform().SetPosition({0.7f, 0.0f, 0.0f});
    StepPhysics(1);
    EXPECT_EQ(enemy->layer(), kInHoleLayer);
    // Stops at the first Fail, or after 60 steps if none comes.
    for (int i = 0; i < 60 && analytics->Count(ProgressionStatus::Fail) == 0; ++i) StepPhysics(1);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 1);
    // Danger objects are left to fall on.
    EXPECT_TRUE(enemy);
}

TEST_F(HoleSwallow, AHiddenDangerObjectIsTakenByTheWideVolumeToo) {
    // Same place as the near miss above, but HideItem lets the wide volume take it, so the hole
    // need not move.
    LoadLevel(Block("Enemy", 0.7f, R"(, {"type": "DangerItem", "HideItem": true})"));
    Ref<SceneObject> enemy(Named("Enemy"));
    StepPhysics(1);
    EXPECT_EQ(enemy->layer(), kInHoleLayer);
    for (int i = 0; i < 80 && analytics->Count(ProgressionStatus::Fail) == 0; ++i) StepPhysics(1);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 1);
}

TEST_F(HoleSwallow, TheWinObjectAtThePathsEndWinsWhenTheHoleArrives) {
    LoadLevel(Block("Goal", 6.0f, R"(, {"type": "WinObject"})"));
    Ref<SceneObject> goal(Named("Goal"));
    // The goal is 6 units away, out of reach of both volumes, so a win here would have come
    // without the hole.
    StepPhysics(20);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Complete), 0);
    player->transform().SetPosition({6.0f, 0.0f, 0.0f});
    EXPECT_GT(StepUntilGone(goal, 100), 0);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Complete), 1);
    EXPECT_EQ(player->state, Player::State::Failed);
}

}  // namespace
