/*
 * Follows a block through its two scripted motions: being forced into the hole, and moving to a
 * point. Build loads a game and one block and runs a frame, so the component has started before a
 * test calls it. Forcing makes the block chase the hole sideways while sinking at a fixed rate,
 * shrinks it after two seconds and removes it after 4.2. A move is a tween that destroys the block
 * on arrival, and forcing cancels it. The last test covers how a block's position is written to
 * and read from JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/CollectableV2.h"
#include "hole/HoleTestScene.h"

using namespace hole;

namespace {

// Frames of the simulated clock (1/60 s) for `seconds`.
int Frames(float seconds) {
    // Adding a half rounds to the nearest frame; plain truncation would lose a frame whenever the
    // product lands just below a whole number, such as 77.99 for 78.
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

class CollectableV2Test : public test::HoleTestScene {
protected:
    void Build(const std::string& position = "[0, 0.15, 0]") {
        LoadGame();
        LoadJson(R"({"objects": [{"name": "Block", "tag": "Holable", "position": )" + position +
                 R"(, "scale": [2, 2, 2], "components": [{"type": "Rigidbody"},
                 {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "CollectableV2"}]}]})");
        block = Named("Block");
        collectable = block->GetComponent<CollectableV2>();
        StepFrames(1);
    }
    Ref<SceneObject> block;
    // This plain pointer is valid as long as the block lives, so tests check the block's reference
    // before using it late in a run.
    CollectableV2* collectable = nullptr;
};

TEST_F(CollectableV2Test, ForcingTakesTheBlockOutOfPhysics) {
    Build();
    collectable->ForceToHole(*player);
    Rigidbody& body = *block->GetComponent<Rigidbody>();
    // The forced motion writes the position itself, so the body must no longer be driven by
    // gravity or contacts.
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(body.useGravity());
    EXPECT_EQ(body.collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
}

TEST_F(CollectableV2Test, AForcedBlockFollowsTheMovingHoleWhileSinkingAndIsGoneAfter4Point2Seconds) {
    Build("[0, 0.15, 1]");
    collectable->ForceToHole(*player);
    player->transform().SetPosition({3.0f, 0.0f, 1.0f});

    // One frame: p += ((h − p) in x and z × 6 + (0, −10, 0)) × dt.
    const Vector3 before = block->transform().position();
    StepFrames(1);
    const float dt = 1.0f / 60.0f;
    // The start is read back, not assumed, because the body was dynamic for one frame. From x = 0
    // the step is 3 × 6 / 60 = 0.3, and y drops by 10 / 60, about 0.167. The hole shares the
    // block's z of 1, so z does not change.
    const Vector3 expected =
        before + (Vector3{3.0f - before.x, 0.0f, 0.0f} * 6.0f + Vector3{0.0f, -10.0f, 0.0f}) * dt;
    EXPECT_FLOAT_EQ(block->transform().position().x, expected.x);
    EXPECT_FLOAT_EQ(block->transform().position().y, expected.y);
    EXPECT_FLOAT_EQ(block->transform().position().z, 1.0f);

    // Its size holds for 2 s, then shrinks.
    StepFrames(114);  // 1.92 s after forcing
    EXPECT_EQ(block->transform().localScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    // Each frame closes a tenth of the sideways gap, so after 115 frames 3 × 0.9^115 is
    // practically zero. Sinking at 10 per second has brought y to about -19.
    EXPECT_NEAR(block->transform().position().x, 3.0f, 0.01f);
    EXPECT_LT(block->transform().position().y, -15.0f);
    StepFrames(60);  // 2.92 s
    EXPECT_LT(block->transform().localScale().x, 2.0f);

    // The hole moves on; the block keeps closing in on it.
    player->transform().SetPosition({-2.0f, 0.0f, 4.0f});
    // That makes 246 frames since forcing, just short of the 252 that equal 4.2 s, so the block
    // must still exist. The gap of 5 in x has shrunk to 5 × 0.9^71, about 0.003.
    StepFrames(71);  // 4.1 s
    ASSERT_TRUE(block);
    EXPECT_NEAR(block->transform().position().x, -2.0f, 0.05f);
    EXPECT_NEAR(block->transform().position().z, 4.0f, 0.05f);
    StepFrames(9);  // 4.25 s
    EXPECT_FALSE(block);
}

TEST_F(CollectableV2Test, AForcedMoveToNeitherArrivesNorDestroysTheBlock) {
    Build();
    collectable->MoveTo({10.0f, 0.15f, 0.0f}, 10.0f);  // one second
    StepFrames(Frames(0.5f));
    EXPECT_TRUE(collectable->Tween);
    collectable->ForceToHole(*player);
    // The move would have ended half a second after the force. Running a full second shows that
    // its arrival, and the destruction tied to it, no longer happen.
    StepFrames(Frames(1.0f));
    ASSERT_TRUE(block);
    EXPECT_FALSE(collectable->Tween);
    EXPECT_LT(block->transform().position().x, 9.0f);
    // With the second already run this is 4.3 s after forcing, past the 4.2 s limit.
    StepFrames(Frames(3.3f));  // 4.3 s after forcing
    EXPECT_FALSE(block);
}

TEST_F(CollectableV2Test, MoveToArrivesLinearlyAndThenDestroysTheBlock) {
    Build("[0, 0, 0]");
    collectable->MoveTo({4.0f, 0.0f, 0.0f}, 2.0f);  // two seconds
    // A kinematic body keeps gravity from pulling the block off the straight line during the move.
    block->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The extra frame leaves room for the tween's first update. At speed 2 one frame is about
    // 0.033, so the tolerance of 0.05 covers it.
    StepFrames(Frames(1.0f) + 1);
    EXPECT_NEAR(block->transform().position().x, 2.0f, 0.05f);  // linear: halfway at half time
    StepFrames(Frames(1.0f));
    EXPECT_FALSE(block);
}

TEST_F(CollectableV2Test, MoveToWithoutASpeedIsRefused) {
    Build("[0, 0, 0]");
    block->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The duration is distance divided by speed, so a speed of 0 has no usable one. The block
    // stays where it is and is not destroyed.
    collectable->MoveTo({4.0f, 0.0f, 0.0f}, 0.0f);
    StepFrames(5);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->transform().position(), Vector3::Zero());
    EXPECT_TRUE(LogHas("MoveTo needs a positive speed", LogChannel::Warning));
}

TEST_F(CollectableV2Test, ASecondForceRestartsTheTimer) {
    Build();
    collectable->ForceToHole(*player);
    StepFrames(Frames(3.0f));
    collectable->ForceToHole(*player);
    // Six seconds exceed 4.2, so the block's survival shows that the first timer was dropped. The
    // next 1.3 s bring the second timer to 4.3 s.
    StepFrames(Frames(3.0f));  // 6 s after the first force, 3 s after the second
    ASSERT_TRUE(block);
    StepFrames(Frames(1.3f));
    EXPECT_FALSE(block);
}

TEST_F(CollectableV2Test, SnapshotsWriteAndReadTheWorldPosition) {
    Build("[1.5, 0.5, -3]");
    block->GetComponent<Rigidbody>()->SetIsKinematic(true);
    const nlohmann::json written = collectable->SerializeClass();
    // These coordinates are exact in binary, so the widened floats equal the double literals
    // without a tolerance.
    EXPECT_EQ(written, (nlohmann::json{{"x", 1.5}, {"y", 0.5}, {"z", -3.0}}));

    struct ReadCase {
        const char* node;
        Vector3 position;
    };
    for (ReadCase c :
         {ReadCase{R"({"x": 2})", {2.0f, 0.0f, 0.0f}}, ReadCase{"[1, 2, 3]", {1.0f, 2.0f, 3.0f}},
          ReadCase{"7", {0.0f, 0.0f, 0.0f}}, ReadCase{R"({"x": "a", "z": 4})", {0.0f, 0.0f, 4.0f}}}) {
        SCOPED_TRACE(c.node);
        // Reading replaces the whole position: a missing or non-numeric coordinate becomes 0 and
        // does not keep its old value. For example {"x": 2} read at (1.5, 0.5, -3) gives (2, 0,
        // 0), and a bare number gives the origin.
        collectable->DeSerializaClass(nlohmann::json::parse(c.node));
        EXPECT_EQ(block->transform().position(), c.position);
    }
}

}  // namespace
