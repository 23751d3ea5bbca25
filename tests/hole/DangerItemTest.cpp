/*
 * Puts two gravity-free bodies to sleep and runs one frame, after which the one with the danger
 * component must be awake again.
 */
#include <gtest/gtest.h>

#include "hole/DangerItem.h"
#include "hole/HoleTestScene.h"

using namespace hole;

namespace {

class DangerItemTest : public test::HoleTestScene {};

TEST_F(DangerItemTest, WakesItsSleepingBodyEveryFrame) {
    LoadJson(R"({"objects": [
        {"name": "Enemy", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
                                         {"type": "DangerItem"}]},
        {"name": "Block", "position": [5, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false},
                                                                 {"type": "BoxCollider"}]}]})");
    StepPhysics(1);
    Rigidbody& enemy = *Named("Enemy")->GetComponent<Rigidbody>();
    Rigidbody& block = *Named("Block")->GetComponent<Rigidbody>();
    enemy.Sleep();
    // The plain block is the control: it stays asleep, so the frame itself does not wake bodies
    // and the component must have done it.
    block.Sleep();
    ASSERT_TRUE(enemy.IsSleeping());
    StepFrames(1);
    EXPECT_FALSE(enemy.IsSleeping());
    EXPECT_TRUE(block.IsSleeping());
}

}  // namespace
