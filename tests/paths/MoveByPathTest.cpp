#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

// A follower at `at` on its own path from the origin: (0,0,2) then (0,0,4); Speed 10 (0.2 a step).
class MoveByPathTest : public hole::test::EngineFixture {
protected:
    MoveByPathTest() { hole_app::RegisterAllTypes(); }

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

TEST_F(MoveByPathTest, FreshFollowerGoesBackToTheStartThenForward) {
    MoveByPath& mover = Make({0, 0, 1}, false);
    StepPhysics(5);  // 1.0 back: 0.2 per step, the 5th finds 0.2 left (not less) and moves
    StepPhysics(1);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 0));
    EXPECT_TRUE(mover.Side);
    EXPECT_EQ(mover._currentIndex, 0);
}

TEST_F(MoveByPathTest, AtTheEndANonLoopedPathTurnsBackAndCanDestroyItsObject) {
    MoveByPath& mover = Make({0, 0, 3.9f}, true);
    mover._currentIndex = 1;
    StepPhysics(1);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 4));
    EXPECT_EQ(mover._currentIndex, 1);
    EXPECT_FALSE(mover.Side);

    MoveByPath& doomed = Make({0, 0, 3.9f}, true);
    doomed._currentIndex = 1;
    doomed.SetDeathOnComplitePath();
    hole::Ref<hole::SceneObject> object = &doomed.gameObject();
    StepPhysics(1);
    EXPECT_FALSE(object) << "destroyed on reaching the end";
}

TEST_F(MoveByPathTest, PausedFollowerStillNotifiesAndDoesNotMove) {
    MoveByPath& mover = Make({0, 0, 1}, true);
    int calls = 0;
    mover.Callback.Add([&] { ++calls; });
    mover.NeedCallback = true;
    mover.PauseMoving();
    StepPhysics(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 1));
    mover.ForceToHole({5, 5, 5});
    EXPECT_EQ(mover.transform().position(), Vector3(0, 0, 1));
}

}  // namespace
