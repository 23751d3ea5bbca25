/*
 * Runs small scene components for a few frames and compares the resulting transforms and active
 * flags with values worked out by hand. Each test loads its objects from JSON, keeps references
 * into the returned list, steps the engine and then checks. The fixture's constructor registers
 * the component types first, because the loader has to know a type name before a scene can use it.
 * Nothing moves until frames are stepped, so a test can still alter the scene between loading and
 * the first frame.
 */
#include <gtest/gtest.h>

#include "gameplay/FollowPosition.h"
#include "gameplay/RegisterFeedbackTypes.h"
#include "gameplay/Rolling.h"
#include "platform/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

class SceneUtilities : public test::EngineFixture {
protected:
    SceneUtilities() { RegisterFeedbackTypes(TypeRegistry::Instance()); }
};

// Compares axis by axis, so a failure names the axis that is off. A tolerance of 0 demands exact
// equality, which suits sums of small whole numbers.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(SceneUtilities, RollingTurnsAQuarterTurnPerSecondAboutItsOwnAxis) {
    // Yawed by 90°, the object's own x axis points along world −z.
    auto objects = LoadJson(R"({"objects": [{"name": "Wheel", "rotation": [0, 90, 0],
        "components": [{"type": "Rolling", "RotationSpeed": 90, "Direction": [1, 0, 0]}]}]})");
    Transform& wheel = objects[0]->transform();
    const Quaternion start = wheel.rotation();
    StepFrames(60);  // one second
    // Multiplying on the right applies the turn in the wheel's own frame; on the left it would
    // turn about world x. The checks compare rotated vectors because a quaternion and its negative
    // describe the same rotation.
    const Quaternion expected = start * Quaternion::AngleAxis(90.0f, Vector3::Right());
    ExpectNear(wheel.rotation() * Vector3::Up(), expected * Vector3::Up());
    ExpectNear(wheel.rotation() * Vector3::Forward(), expected * Vector3::Forward());
    // The turn is about the local x axis: world −z stays put, local up now points along world x.
    ExpectNear(wheel.TransformDirection(Vector3::Right()), {0.0f, 0.0f, -1.0f});
    // The quarter turn takes local up to local forward, and the 90° yaw has already pointed local
    // forward along world x.
    ExpectNear(wheel.up(), {1.0f, 0.0f, 0.0f});
}

TEST_F(SceneUtilities, FollowPositionKeepsAWorldOffsetWhateverTheTargetsRotation) {
    auto objects = LoadJson(R"({"objects": [
        {"id": 1, "name": "Hole", "position": [2, 0, 7], "rotation": [0, 135, 0]},
        {"name": "Rig", "rotation": [30, 0, 0],
         "components": [{"type": "FollowPosition", "offset": [0, 5, -3], "targetObject": 1}]}]})");
    SceneObject& hole = *objects[0];
    SceneObject& rig = *objects[1];
    StepFrames(1);
    // The offset is added in world axes: (2, 0, 7) + (0, 5, -3) = (2, 5, 4). Had the hole's 135°
    // yaw turned the offset, x and z would both differ.
    ExpectNear(rig.transform().position(), {2.0f, 5.0f, 4.0f}, 0.0f);
    hole.transform().SetPosition({-1.0f, 0.0f, 3.0f});
    StepFrames(1);
    ExpectNear(rig.transform().position(), {-1.0f, 5.0f, 0.0f}, 0.0f);
    ExpectNear(rig.transform().eulerAngles(), {30.0f, 0.0f, 0.0f});  // rotation is not followed
}

TEST_F(SceneUtilities, FollowPositionWithoutTargetStaysWhereItIs) {
    auto objects = LoadJson(R"({"objects": [
        {"id": 1, "name": "Hole", "position": [2, 0, 7]},
        {"name": "Rig", "position": [9, 9, 9],
         "components": [{"type": "FollowPosition", "offset": [0, 5, -3], "targetObject": 1}]}]})");
    // The target goes before any frame runs, so the rig never gets to follow it. Following would
    // have put the rig at (2, 5, 4).
    Engine::Get().Destroy(objects[0]);
    StepFrames(2);
    ExpectNear(objects[1]->transform().position(), {9.0f, 9.0f, 9.0f}, 0.0f);
}

TEST_F(SceneUtilities, HideOnPlayDeactivatesOnlyItsOwnObjectAtStart) {
    auto objects = LoadJson(R"({"objects": [
        {"name": "Guide", "components": [{"type": "HideOnPlay"}], "children": [{"name": "Arrow"}]},
        {"name": "Block"}]})");
    // The list holds a parent, then its children, then the next root: 0 is Guide, 1 is Arrow, 2 is
    // Block. Loading alone hides nothing; that takes the first frame.
    EXPECT_TRUE(objects[0]->activeSelf());
    StepFrames(1);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[1]->activeInHierarchy());  // the guide's child goes with it
    EXPECT_TRUE(objects[2]->activeInHierarchy());
}

}  // namespace
