/*
 * Puts items on a list of waypoints and checks how they choose the next index, arrive, turn back,
 * stop together with the items they depend on, and leave and rejoin their path at a hole. The
 * first fixture builds its items in code and adds no physics world; the second adds one together
 * with the project's collision layers, so that velocities, forces and triggers take effect. An
 * item's start runs in its first step: there it subscribes to the items it depends on, chooses a
 * start marker and reads the tuning speed. Tests therefore set fields before that step and read
 * the results after it. The tuning values, the panel instance and the layers are shared by the
 * whole process, so the second fixture also cleans them up.
 */
#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "paths/PathTestTypes.h"
#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "hole/HandleHoleTrigger.h"
#include "paths/MovingItem.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class MovingItemTest : public hole::test::EngineFixture {
protected:
    MovingItemTest() { pathtest::RegisterTypes(); }

    // Five waypoints 5 units apart along x, so index times 5 is the x of a point. The item has not
    // run its start when it is returned.
    MovingItem& MakeItem(Vector3 at) {
        hole::SceneObject* object = engine->CreateObject("Item");
        object->transform().SetPosition(at);
        MovingItem* item = object->AddComponent<MovingItem>();
        // Keeps the start from replacing Speed with the tuning value. The flag also widens the
        // distance at which an item counts as arrived, which the arrival test covers by setting it
        // both ways.
        item->DontUpdateSpeed = true;
        item->MovePath = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}};
        return *item;
    }
};

TEST_F(MovingItemTest, StartMovingHeadsForThePointAfterTheNearest) {
    struct Case {
        bool side;
        Vector3 at;
        int expected;
    };
    // The nearest index is moved by one in the direction of travel and then clamped. From 10.5 the
    // nearest is 2, so 3 forward and 1 backward; at 0 backward would be -1 and becomes 0; at 30
    // forward would be 5 and becomes 4.
    const Case cases[] = {
        {true, {10.5f, 0, 0}, 3}, {false, {10.5f, 0, 0}, 1}, {false, {0, 0, 0}, 0},
        {true, {30, 0, 0}, 4},    {true, {2.5f, 0, 0}, 1},  // a tie between 0 and 5 keeps the lower index
    };
    for (const Case& c : cases) {
        MovingItem& item = MakeItem(c.at);
        item.Side = c.side;
        item.StartMoving();
        EXPECT_FALSE(item.isStopped);
        EXPECT_EQ(item.CurrentMoveIndex, c.expected) << c.at.x << (c.side ? " forward" : " backward");
        // 2 is not the expected index of any case above, so a second search by StartMoving would
        // be noticed.
        item.CurrentMoveIndex = 2;
        item.StartMoving();
        EXPECT_EQ(item.CurrentMoveIndex, 2) << "a moving item is left as it is";
    }
}

TEST_F(MovingItemTest, StoppingNotifiesDependantsOnceAndUnstoppableItemsIgnoreIt) {
    MovingItem& a = MakeItem({});
    MovingItem& b = MakeItem({});
    MovingItem& c = MakeItem({});
    // A chain: b follows a, and c follows b. Stopping a has to reach c through b, as c knows
    // nothing of a.
    b.dependsOn = {&a};
    c.dependsOn = {&b};
    // The flag is set directly, because StartMoving would also search for the nearest point, which
    // plays no part here.
    for (MovingItem* item : {&a, &b, &c}) item->isStopped = false;
    StepFrames(1);  // starts: the dependants subscribe
    a.StopMoving();
    EXPECT_TRUE(b.isStopped);
    EXPECT_TRUE(c.isStopped);

    // Starting again does not renew the subscriptions, which were made in the first frame and used
    // up by the first stop.
    for (MovingItem* item : {&a, &b, &c}) item->StartMoving();
    a.StopMoving();
    EXPECT_FALSE(b.isStopped) << "dependants are notified once only";

    b.isStoppable = false;
    b.StopMoving();
    EXPECT_FALSE(b.isStopped);
}

TEST_F(MovingItemTest, FixPathUndoesTheTestShift) {
    MovingItem& item = MakeItem({});
    item.MovePath = {{-195, 0, 3}, {-190, 0, 5}};
    // The shift is undone by adding 200 to x alone: -195 becomes 5, while y and z stay.
    item.FixPath();
    EXPECT_EQ(item.MovePath[0], Vector3(5, 0, 3));
    EXPECT_EQ(item.MovePath[1], Vector3(10, 0, 5));
}

TEST_F(MovingItemTest, ItemsThatDependOnEachOtherStopOnce) {
    MovingItem& a = MakeItem({});
    MovingItem& b = MakeItem({});
    a.dependsOn = {&b};
    b.dependsOn = {&a};
    for (MovingItem* item : {&a, &b}) item->isStopped = false;
    StepFrames(1);
    a.StopMoving();  // would recurse without end if a stop came back to a list not yet spent
    EXPECT_TRUE(a.isStopped);
    EXPECT_TRUE(b.isStopped);
    // The stop of a reaches b, whose own stop comes back to a. It ends there because the list of a
    // is already spent, and both lists are left empty.
    EXPECT_TRUE(a.onStopped.Empty());
    EXPECT_TRUE(b.onStopped.Empty());
}

TEST_F(MovingItemTest, StartsAtItsStartMarkerOrARandomOneOfTwo) {
    auto markers = LoadJson(R"({"objects": [{"id": 1, "name": "A", "position": [1, 0, 0]},
        {"id": 2, "name": "B", "position": [2, 0, 0]}, {"id": 3, "name": "S", "position": [3, 0, 0]}]})");
    for (const bool withStartPoint : {true, false}) {
        for (int seed = 0; seed < 6; ++seed) {
            hole::Random::InitState(seed);
            // A second generator with the same seed foretells the draw that the item's start will
            // take from the shared one. This works only while nothing else draws between InitState
            // and that start.
            hole::RandomGenerator same(seed);
            const float r = same.Value();
            MovingItem& item = MakeItem({9, 9, 9});
            auto* rb = item.gameObject().AddComponent<hole::Rigidbody>();
            // Stored as off, so that the start switching it on can be told apart from the start
            // leaving it alone.
            rb->SetUseGravity(false);
            item.PointA = markers[0];
            item.PointB = markers[1];
            if (withStartPoint) item.StartPoint = markers[2];
            StepFrames(1);
            // A draw above 0.5 picks marker A at x = 1, otherwise B at x = 2; a start marker takes
            // precedence over both. The item was made at (9, 9, 9), so staying put matches none of
            // them.
            const float expected = withStartPoint ? 3.0f : (r > 0.5f ? 1.0f : 2.0f);
            EXPECT_EQ(item.transform().position(), Vector3(expected, 0, 0)) << "seed " << seed;
            EXPECT_EQ(rb->useGravity(), !withStartPoint) << "the start marker leaves gravity as stored";
            EXPECT_TRUE(item.Side);
        }
    }
}

TEST_F(MovingItemTest, ArrivesWithinReachOrWithinTheWideTestWhenItKeepsItsSpeed) {
    struct Case {
        bool dontUpdateSpeed;
        float distance;
        bool arrives;
    };
    // Speed 2 reaches 0.04 a step.
    const Case cases[] = {{false, 0.03f, true}, {false, 0.05f, false}, {false, 0.1f, false},
                          {true, 0.1f, true},   {true, 0.14f, true},   {true, 0.16f, false}};
    for (const Case& c : cases) {
        MovingItem& item = MakeItem({5.0f + c.distance, 0, 0});
        item.DontUpdateSpeed = c.dontUpdateSpeed;
        item.Speed = 2.0f;
        item.CurrentMoveIndex = 1;
        item.isStopped = false;
        StepPhysics(2);  // the first step starts it
        // Arrival puts the item on the waypoint itself, so exact equality tells it apart from
        // merely having come closer.
        EXPECT_EQ(item.transform().position() == Vector3(5, 0, 0), c.arrives) << c.distance;
        EXPECT_EQ(item.CurrentMoveIndex, c.arrives ? 2 : 1) << c.distance;
    }
}

TEST_F(MovingItemTest, AtTheLastPointTurnsBackOrIsDestroyed) {
    for (const bool death : {false, true}) {
        MovingItem& item = MakeItem({20, 0, 0});
        item.DeathOnComlitePath = death;
        item.CurrentMoveIndex = 4;
        item.Speed = 1.0f;
        item.isStopped = false;
        // Outlives the object, so the case with DeathOnComlitePath can ask whether it is gone.
        hole::Ref<hole::SceneObject> object = &item.gameObject();
        StepPhysics(1);
        if (death) {
            EXPECT_FALSE(object);
            // The item was destroyed with its object, so the checks below must not read it.
            continue;
        }
        EXPECT_FALSE(item.Side);
        // The turn keeps the last index for this step; only the direction has changed.
        EXPECT_EQ(item.CurrentMoveIndex, 4);
    }
}

TEST_F(MovingItemTest, DrawsItsLineBelowThePointsUntilFrozen) {
    MovingItem& item = MakeItem({});
    // The points are at height 1, so the offset of the line shows: 1 - 0.85 = 0.15.
    item.MovePath = {{0, 1, 0}, {4, 1, 0}};
    item.DrawLine = true;
    auto* line = item.gameObject().AddComponent<hole::LineRenderer>();
    StepPhysics(2);  // stopped items draw their line too
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 1.0f - 0.85f, 0));

    // Outranks a running item: although it is not stopped and has a speed, it must hide its line
    // and stay at the origin, below its first point.
    item.TotalStatic = true;
    item.isStopped = false;
    item.Speed = 5.0f;
    StepPhysics(2);
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(item.transform().position(), Vector3(0, 0, 0)) << "frozen for good";
}

// --- with Bullet underneath ---------------------------------------------------------------------

class MovingItemPhysicsTest : public hole::test::EngineFixture {
protected:
    MovingItemPhysicsTest() {
        pathtest::RegisterTypes();
        // The world is added before a test loads objects, so their bodies and colliders find it
        // when they start.
        engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
        std::string error;
        // A failure is reported with EXPECT because the ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(hole::PhysicsLayers::Project().LoadFile(
            hole::test::SourceDir() / "assets/physics_layers.json", error))
            << error;
        DebugField::values.clear();
        DebugPanel::Instance = nullptr;
    }
    // Leaves the shared state empty for whichever test runs next in the same process.
    ~MovingItemPhysicsTest() override {
        DebugPanel::Instance = nullptr;
        DebugField::values.clear();
        hole::PhysicsLayers::Project().Reset();
    }
};

TEST_F(MovingItemPhysicsTest, TakesTheTuningSpeedAtStartUnlessItKeepsItsOwn) {
    // The key is the text of the field's title. In the JSON the panel's EnemySpeed refers to the
    // field with id 11, and that field's TitleText refers to the text with id 12, which reads
    // Enemy.
    DebugField::values["Enemy"] = 3.0f;
    LoadJson(R"({"objects": [
        {"name": "Panel", "components": [{"type": "DebugPanel", "EnemySpeed": 11}], "children": [
          {"name": "Field", "components": [{"type": "DebugField", "id": 11, "TitleText": 12}]},
          {"name": "Title", "components": [{"type": "Text", "id": 12, "text": "Enemy"}]}]}]})");
    StepFrames(1);
    // A new value that the panel has not applied: only the items' own start reads it.
    DebugField::values["Enemy"] = 4.0f;
    LoadJson(R"({"objects": [
        {"name": "Tuned", "components": [{"type": "MovingItem", "Speed": 7}]},
        {"name": "Own", "components": [{"type": "MovingItem", "Speed": 7, "DontUpdateSpeed": true}]}]})");
    StepFrames(1);
    // Three speeds are in play: 7 stored on the item, 3 at the time the panel started and 4 now.
    // Reading 4 shows that the item looked the value up itself at its start.
    EXPECT_EQ(engine->Find("Tuned")->GetComponent<MovingItem>()->Speed, 4.0f);
    EXPECT_EQ(engine->Find("Own")->GetComponent<MovingItem>()->Speed, 7.0f);
}

TEST_F(MovingItemPhysicsTest, AKinematicBodyTravelsBackAndForthByItsVelocity) {
    auto created = LoadJson(R"({"objects": [{"name": "Mover", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"},
        {"type": "MovingItem", "isStopped": false, "Speed": 5, "DontUpdateSpeed": true,
         "MovePath": [[0, 0.5, 0], [2, 0.5, 0]]}]}]})");
    MovingItem& item = *created[0]->GetComponent<MovingItem>();
    StepPhysics(3);  // starts, arrives at point 0, heads for point 1
    EXPECT_EQ(item.CurrentMoveIndex, 1);
    // 25 steps cover about 2.5 units: 2 to the far point and about half a unit back, so x is near
    // 1.5. The bounds of 1 and 2 leave room for the steps spent on arriving.
    StepPhysics(25);  // 2 units at 0.1 a step, then back
    EXPECT_FALSE(item.Side);
    EXPECT_LT(item.transform().position().x, 2.0f);
    EXPECT_GT(item.transform().position().x, 1.0f);
    EXPECT_NEAR(item.transform().position().y, 0.5f, 1e-4f);
}

// The pull into the hole: 12 times the offset to the hole plus 22 down, a force over the step
// (velocity change = force / mass × step).
TEST_F(MovingItemPhysicsTest, ForceToHolePullsTwelveTimesTheOffsetAndTwentyTwoDown) {
    auto created = LoadJson(R"({"objects": [{"name": "Block", "components": [
        {"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"},
        {"type": "MovingItem", "DontUpdateSpeed": true}]}]})");
    // Lets the item's start run first, as it changes the body's gravity and would undo the setup
    // below.
    StepPhysics(1);
    hole::Rigidbody& body = *created[0]->GetComponent<hole::Rigidbody>();
    body.SetUseGravity(false);  // the item's start switched it on
    // Removes the speed gained by falling in that step, so the velocity read later comes from the
    // pull alone.
    body.SetVelocity(Vector3::Zero());
    created[0]->GetComponent<MovingItem>()->ForceToHole(Vector3(1, 0, 0.5f));
    StepPhysics(1);
    const float step = engine->config().fixedDeltaTime;
    // Within 2 %: the physics' own integration rounds a little; another factor is 8 % or more off.
    EXPECT_NEAR(body.velocity().x, 12.0f * 1.0f / 2.0f * step, 0.0024f);
    EXPECT_NEAR(body.velocity().y, -22.0f / 2.0f * step, 0.0044f);
    EXPECT_NEAR(body.velocity().z, 12.0f * 0.5f / 2.0f * step, 0.0012f);
}

// The block crosses the hole's catch volume on its own, is stopped and falls in; pushed out again it
// returns to its path and its layer.
TEST_F(MovingItemPhysicsTest, ABlockThatLeavesTheCatchVolumeReturnsToItsPathAndLayer) {
    auto created = LoadJson(R"({"objects": [
        {"name": "Catch", "position": [2, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
          {"type": "HandleHoleTrigger", "LayerOnEnter": 12, "LayerOnExit": 0}]},
        {"name": "Block", "tag": "Holable", "position": [0, 0, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
          {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
          {"type": "MovingItem", "isStopped": false, "Speed": 5, "DontUpdateSpeed": true,
           "MovePath": [[0, 0, 0], [4, 0, 0]]}]}]})");
    hole::SceneObject& block = *created[1];
    MovingItem& item = *block.GetComponent<MovingItem>();
    hole::Rigidbody& body = *block.GetComponent<hole::Rigidbody>();
    // The volume spans x from 1.5 to 2.5 and the block is 0.15 deep on each side, so they touch
    // near x = 1.35, after about 14 steps of 0.1. The limit of 40 ends the loop if the block is
    // never caught.
    for (int i = 0; i < 40 && !item.isStopped; ++i) StepPhysics(1);
    ASSERT_TRUE(item.isStopped) << "the catch volume stops the block";
    EXPECT_EQ(block.layer(), 12);
    // The caught block becomes a dynamic body with gravity, which is what lets it fall; both
    // settings have to be reversed when it leaves.
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.useGravity());

    body.SetUseGravity(false);  // keep it from falling through, then push it out beside the path
    body.SetVelocity(Vector3::Zero());
    // At 3.5 the near face of the block is at 3.35, clear of the volume's edge at 2.5, so the
    // physics reports the exit in the steps that follow.
    block.transform().SetPosition({3.5f, 0, 0});
    StepPhysics(2);
    EXPECT_FALSE(item.isStopped) << "back on its path";
    EXPECT_EQ(block.layer(), 0);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(item.CurrentMoveIndex, 1) << "nearest point 1, moving forward: clamped to the last";
}

}  // namespace
