/*
 * Steps a path follower through fixed physics steps and checks where it stands, which point index
 * it holds and which way it goes. Make loads a path and a mover from JSON, joins them through
 * SetPath and places the mover; a test then sets the index or speed by hand, so that a case can
 * begin in the middle of a path. Expected positions come from Speed times the fixed step, and
 * arrival puts the follower exactly on its target, which is why many positions are compared
 * without a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "paths/PathTestTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

// A follower at `at` on its own path from the origin: (0,0,2) then (0,0,4); Speed 10 (0.2 a step).
class MoveByPathTest : public hole::test::EngineFixture {
protected:
    MoveByPathTest() { pathtest::RegisterTypes(); }

    // The path comes first in the JSON and the mover second, and created is indexed in that order.
    // The position is set from code after SetPath, and no step has run when the mover is returned,
    // so a test can still change its index or speed before the first move.
    MoveByPath& Make(Vector3 at, bool side, bool looped = false) {
        auto created = LoadJson(R"({"objects": [{"name": "Path", "components": [
            {"type": "MovePathEditor", "IsLooped": )" +
                                std::string(looped ? "true" : "false") +
                                R"(, "Positions": [{"EndPoint": [0, 0, 2]}, {"EndPoint": [0, 0, 4]}]}]},
            {"name": "Mover", "components": [{"type": "MoveByPath", "Speed": 10, "Side": )" +
                                std::string(side ? "true" : "false") + "}]}]}");
        MoveByPath& mover = *created[1]->GetComponent<MoveByPath>();
        mover.SetPath(created[0]->GetComponent<MovePathEditor>());
        mover.transform().SetPosition(at);
        return mover;
    }
};

// On a curve the follower heads for the curve point 0.05 of the parameter ahead of (or behind) the
// nearest sample, and faces it.
TEST_F(MoveByPathTest, OnACurveItHeadsForThePointAFewGridStepsAheadInItsDirection) {
    constexpr float kT50 = 0x1.fffff2p-2f;  // the 51st grid value as 32-bit floats give it
    for (const bool side : {true, false}) {
        SCOPED_TRACE(side ? "forward" : "backward");
        auto created = LoadJson(R"({"objects": [{"name": "Path", "components": [{"type": "MovePathEditor",
            "Positions": [{"EndPoint": [8, 0, 0], "BezierHelper": [4, 0, 6], "IsBezier": true}]}]},
            {"name": "Mover", "components": [{"type": "MoveByPath", "Speed": 10}]}]})");
        MoveByPath& mover = *created[1]->GetComponent<MoveByPath>();
        mover.SetPath(created[0]->GetComponent<MovePathEditor>());
        mover.Side = side;
        const Vector3 start(0, 0, 0), helper(4, 0, 6), end(8, 0, 0);
        // The mover stands on a grid sample, so the nearest sample is at distance 0 and leaves no
        // doubt. Here that is about (4, 0, 3): half the helper plus a quarter of the end. Forward,
        // the target at parameter 0.55 is about (4.4, 0, 2.97).
        const Vector3 at = MovePathEditor::MovePoint::CalculateBezierPoint(kT50, start, helper, end);
        mover.transform().SetPosition(at);
        const Vector3 towards = MovePathEditor::MovePoint::CalculateBezierPoint(
            kT50 + (side ? 0.05f : -0.05f), start, helper, end);
        StepPhysics(1);
        // The target is about 0.4 away, more than the 0.2 of one step, so the mover takes a full
        // step along the chord and does not snap.
        const Vector3 expected = at + (towards - at).Normalized() * 0.2f;
        EXPECT_LT(Vector3::Distance(mover.transform().position(), expected), 1e-5f);
    }
}

TEST_F(MoveByPathTest, FreshFollowerGoesBackToTheStartThenForward) {
    MoveByPath& mover = Make({0, 0, 1}, false);
    StepPhysics(5);  // 1.0 back: 0.2 per step, the 5th finds 0.2 left (not less) and moves
    // The sixth step finds about 0 left, less than 0.2, so it puts the mover on the start itself,
    // which removes the rounding of five moves, and turns it forward. The index stays 0 because
    // the first point is the next target.
    StepPhysics(1);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 0));
    EXPECT_TRUE(mover.Side);
    EXPECT_EQ(mover._currentIndex, 0);
}

TEST_F(MoveByPathTest, AtTheEndANonLoopedPathTurnsBackAndCanDestroyItsObject) {
    MoveByPath& mover = Make({0, 0, 3.9f}, true);
    // SetPath does not derive the index from the position, so the last point has to be chosen by
    // hand. From 3.9 the remainder is 0.1, less than one step of 0.2, and a single step arrives.
    mover._currentIndex = 1;
    StepPhysics(1);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 4));
    EXPECT_EQ(mover._currentIndex, 1);
    EXPECT_FALSE(mover.Side);

    MoveByPath& doomed = Make({0, 0, 3.9f}, true);
    doomed._currentIndex = 1;
    doomed.SetDeathOnComplitePath();
    // Taken before the step, because the reference doomed dangles once its object is destroyed.
    // The Ref can still be asked, and reads as false by then.
    hole::Ref<hole::SceneObject> object = &doomed.gameObject();
    StepPhysics(1);
    EXPECT_FALSE(object) << "destroyed on reaching the end";
}

TEST_F(MoveByPathTest, PausedFollowerStillNotifiesAndDoesNotMove) {
    MoveByPath& mover = Make({0, 0, 1}, true);
    int calls = 0;
    // The callback runs once per physics step while NeedCallback is set, even for a paused
    // follower, hence three calls in three steps.
    mover.Callback.Add([&] { ++calls; });
    mover.NeedCallback = true;
    mover.PauseMoving();
    StepPhysics(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 1));
    // Checked without a further step: the call itself must leave a paused follower where it is.
    mover.ForceToHole({5, 5, 5});
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 1));
}

TEST_F(MoveByPathTest, ARemainderOfExactlyOneStepMovesAndSnapsOnlyInTheNextStep) {
    MoveByPath& mover = Make({}, true);
    // 50 × 0.02 rounds to exactly 1 as a 32-bit float. The mover therefore starts at z = 1 with a
    // remainder of exactly 1, equal to its reach, which is the border case of the strict
    // comparison.
    mover.Speed = 50.0f;
    const float reach = mover.Speed * hole::Time::fixedDeltaTime();
    mover.transform().SetPosition({0, 0, 2.0f - reach});
    StepPhysics(1);
    EXPECT_EQ(mover._currentIndex, 0) << "not strictly less: no snap";
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 2.0f - reach + reach));
    // Now the remainder is 0, less than the reach: the position does not change, but the arrival
    // is counted and the index advances.
    StepPhysics(1);
    EXPECT_EQ(mover._currentIndex, 1);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 2));
}

TEST_F(MoveByPathTest, WithOnePointLoopedAndNotLoopedGoBackAndForthAlike) {
    std::vector<Vector3> traces[2];
    for (int looped = 0; looped < 2; ++looped) {
        auto created =
            LoadJson(R"({"objects": [{"name": "Path", "components": [{"type": "MovePathEditor",
            "IsLooped": )" +
                     std::string(looped ? "true" : "false") +
                     R"(, "Positions": [{"EndPoint": [0, 0, 1]}]}, {"type": "MoveByPath", "Speed": 10}]}]})");
        MoveByPath& mover = *created[0]->GetComponent<MoveByPath>();
        // Both components sit on one object here, and the follower has found its path without
        // SetPath and before any step.
        ASSERT_EQ(mover.Path(), created[0]->GetComponent<MovePathEditor>()) << "the path on its own object";
        // One way is 1 unit, five or six steps of 0.2, so 30 steps cross the path about five times
        // and include turns at both ends.
        for (int i = 0; i < 30; ++i) {
            StepPhysics(1);
            traces[looped].push_back(mover.transform().position());
            EXPECT_EQ(mover._currentIndex, 0);
        }
        hole::Destroy(created[0]);
        StepFrames(1);
    }
    EXPECT_EQ(traces[0], traces[1]);
    // Each bound begins at the opposite end of the path, so the checks below hold only if the
    // trace really touched both 1 and 0.
    float highest = 0.0f, lowest = 1.0f;
    for (const Vector3& p : traces[0]) {
        highest = std::max(highest, p.z);
        lowest = std::min(lowest, p.z);
    }
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(lowest, 0.0f);
}

TEST_F(MoveByPathTest, ALoopedPathRunsFromTheLastPointStraightBackToTheStart) {
    MoveByPath& mover = Make({0, 0, 3.9f}, true, /*looped=*/true);
    mover._currentIndex = 1;
    StepPhysics(1);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 4));
    // Unlike the path that is not looped, which keeps index 1 here, the index wraps to 0. Together
    // with Side false this makes the start the next target, so the follower does not stop at (0,
    // 0, 2) on its way: the next step goes from 4 to 3.8.
    EXPECT_EQ(mover._currentIndex, 0);
    EXPECT_FALSE(mover.Side);
    StepPhysics(1);
    EXPECT_NEAR(mover.transform().position().z, 3.8f, 1e-5f) << "straight for the start";
    EXPECT_NEAR(mover.transform().forward().z, -1.0f, 1e-5f) << "facing where it goes";
}

TEST_F(MoveByPathTest, SetPathKeepsPlaceIndexAndDirection) {
    MoveByPath& mover = Make({0, 0, 1}, false);
    // Index 1 is valid on both paths, as each has two points. It does not match the mover's place
    // at z = 1, so a search for the nearest point inside SetPath would show up as a change.
    mover._currentIndex = 1;
    auto other = LoadJson(R"({"objects": [{"name": "Other", "position": [5, 0, 0], "components": [
        {"type": "MovePathEditor", "Positions": [{"EndPoint": [5, 0, 5]}, {"EndPoint": [9, 0, 5]}]}]}]})");
    MovePathEditor* path = other[0]->GetComponent<MovePathEditor>();
    mover.SetPath(path);
    EXPECT_EQ(mover.Path(), path);
    EXPECT_EQ(mover._currentIndex, 1);
    EXPECT_FALSE(mover.Side);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 1));
}

TEST_F(MoveByPathTest, StandingOnItsTargetWithNoSpeedItNeitherTurnsNorMoves) {
    MoveByPath& mover = Make({0, 0, 0}, false);
    mover.Speed = 0.0f;
    // A yaw of 30 degrees makes a turn visible: a look rotation built from a zero direction could
    // otherwise fall back to no rotation and pass unnoticed.
    mover.transform().SetEulerAngles({0, 30, 0});
    const hole::Quaternion before = mover.transform().rotation();
    StepPhysics(3);  // its target is the start, where it stands: a direction of length 0
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(mover.transform().rotation(), before);
}

TEST_F(MoveByPathTest, StartAndStopSwitchTheBody) {
    engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
    hole::SceneObject* object = engine->CreateObject("Follower");
    auto* body = object->AddComponent<hole::Rigidbody>();  // before the follower, which takes it
    auto* follower = object->AddComponent<MoveByPath>();
    follower->PauseMoving();
    EXPECT_TRUE(follower->IsStopped);
    follower->StartMoving();
    EXPECT_FALSE(follower->IsStopped);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    follower->StopMoving();  // no game controller here: it stops, and sinks nowhere
    EXPECT_TRUE(follower->IsStopped);
    // The body stays kinematic after the stop, so gravity is switched on as a flag but does not
    // move it yet.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
}

}  // namespace
