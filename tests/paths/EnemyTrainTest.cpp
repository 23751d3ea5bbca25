/*
 * Drives the EnemyTrain spawner through physics steps and checks when trains are released, how
 * their cars follow one another and what becomes of them at the end of the track. A timer grows by
 * each step while the spawner is playing; once it passes the interval, all cars of a train are
 * made together, and those after the first wait, stopped and hidden, until the car ahead is clear.
 * The scene tests build a spawner with Make and find its cars through Cars(). The expected step
 * numbers rest on a physics step of 0.02 seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "paths/PathTestTypes.h"
#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "paths/DrawMovePath.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

// A spawner at the origin with a straight track ((0, 0, 2), then (0, 0, 10)) and an inactive car
// template below it: a forward follower with a mesh collider, two mesh renderers and a path-drawing
// component.
class EnemyTrainTest : public hole::test::EngineFixture {
protected:
    EnemyTrainTest() {
        pathtest::RegisterTypes();
        // The tuning values and the panel instance are static, so they are cleared both before and
        // after a test; otherwise one test's panel could set the speeds of the next.
        DebugField::values.clear();
        DebugPanel::Instance = nullptr;
    }
    ~EnemyTrainTest() override {
        DebugPanel::Instance = nullptr;
        DebugField::values.clear();
    }

    // trainFields is a list of JSON members without braces. It must hold at least one, because the
    // text before it ends in a comma. Each call points spawner at the new object, so a test that
    // wants the old one gone has to destroy it before calling again.
    EnemyTrain& Make(const std::string& trainFields, bool looped = false) {
        auto created = LoadJson(R"({"objects": [{"id": 1, "name": "Spawner", "components": [
            {"type": "MovePathEditor", "IsLooped": )" +
                                std::string(looped ? "true" : "false") + R"(,
             "Positions": [{"EndPoint": [0, 0, 2]}, {"EndPoint": [0, 0, 10]}]},
            {"type": "EnemyTrain", "SphereObject": 2, "DontUpdateValues": true, )" +
                                trainFields + R"(}],
            "children": [{"id": 2, "name": "Car", "active": false, "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "MeshCollider", "convex": true},
                {"type": "MeshRenderer"}, {"type": "MoveByPath", "Side": true}, {"type": "DrawMovePath"}],
              "children": [{"name": "Wheel", "components": [{"type": "MeshRenderer"}]}]}]}]})");
        spawner = created[0];
        return *spawner->GetComponent<EnemyTrain>();
    }

    // The cars below the spawner (the template is not one of them), in the order they were made.
    std::vector<MoveByPath*> Cars() const {
        std::vector<MoveByPath*> cars;
        for (hole::Transform* child : spawner->transform().children()) {
            // The template is inactive and is left out by this check. Waiting cars are active with
            // their renderers switched off, so they do count.
            if (child->gameObject().IsDestroyed() || !child->gameObject().activeSelf()) continue;
            if (auto* car = child->gameObject().GetComponent<MoveByPath>()) cars.push_back(car);
        }
        return cars;
    }

    static bool Visible(const MoveByPath& car) {
        // The wheel is a child with a renderer of its own, so a car counts as visible only when
        // the body and the wheel are both enabled.
        for (hole::MeshRenderer* r : car.gameObject().GetComponentsInChildren<hole::MeshRenderer>(true))
            if (!r->enabled()) return false;
        return true;
    }
    static bool Solid(const MoveByPath& car) { return car.GetComponent<hole::MeshCollider>()->enabled(); }

    hole::SceneObject* spawner = nullptr;
};

TEST_F(EnemyTrainTest, ReleasesTheFirstTrainWhenTheIntervalIsOverOrAtOnceWithAutoStart) {
    struct Case {
        const char* fields;
        int firstStep;  // the physics step that releases the first train
    };
    // After four steps the timer is at 0.08, after five at 0.1. With AutoStart it begins at the
    // full interval, so the first step already takes it past 0.09.
    const Case cases[] = {
        {R"("IsPlaying": true, "TrainTrashHold": 0.09, "TrainSize": 1)", 5},  // 0.1 > 0.09 in step 5
        {R"("IsPlaying": true, "TrainTrashHold": 0.09, "TrainSize": 1, "AutoStart": true)", 1},
    };
    for (const Case& c : cases) {
        Make(c.fields);
        int released = 0;
        for (int step = 1; step <= 6 && released == 0; ++step) {
            StepPhysics(1);
            if (!Cars().empty()) released = step;
        }
        EXPECT_EQ(released, c.firstStep) << c.fields;
        hole::Destroy(spawner);
        // Destroying takes effect in the stepped frame, so the old spawner is gone before the next
        // case loads its own.
        StepFrames(1);
    }
}

TEST_F(EnemyTrainTest, AnIdleSpawnerCountsNothingAndAnEmptyTrainOnlyResetsTheTimer) {
    EnemyTrain& idle = Make(R"("TrainTrashHold": 0.09, "TrainSize": 2, "AutoStart": true)");
    StepPhysics(10);
    EXPECT_TRUE(Cars().empty());
    // AutoStart has set the timer to the interval, and ten steps without playing leave it exactly
    // there.
    EXPECT_EQ(idle._trainMaxTimer, 0.09f) << "the timer does not run while not playing";
    hole::Destroy(spawner);
    StepFrames(1);

    EnemyTrain& empty = Make(R"("IsPlaying": true, "TrainTrashHold": 0.09, "TrainSize": 0)");
    StepPhysics(5);
    // The fifth step brings the timer to 0.1, past 0.09, and resets it to 0 although there is no
    // car to make.
    EXPECT_EQ(empty._trainMaxTimer, 0.0f);
    EXPECT_TRUE(Cars().empty());
}

TEST_F(EnemyTrainTest, CarsLeaveOneAfterAnotherWhenTheCarAheadIsClearOfTheSpawner) {
    // The interval of 100 seconds keeps a second train from joining during the 20 steps, so the
    // cars counted all belong to one train.
    Make(R"("IsPlaying": true, "AutoStart": true, "TrainTrashHold": 100, "TrainSize": 3, "Speed": 10)");
    StepPhysics(1);
    const std::vector<MoveByPath*> cars = Cars();
    ASSERT_EQ(cars.size(), 3u);
    for (const MoveByPath* car : cars) {
        EXPECT_EQ(car->transform().position(), Vector3(0, 0, 0)) << "all made at the track's start";
        EXPECT_EQ(car->Speed, 10.0f);
        EXPECT_FALSE(car->GetComponent<DrawMovePath>()->enabled()) << "cars never draw their track";
        EXPECT_EQ(&car->transform().parent()->gameObject(), spawner);
    }
    EXPECT_FALSE(cars[0]->IsStopped);
    EXPECT_TRUE(Visible(*cars[0]));
    EXPECT_TRUE(cars[1]->IsStopped && cars[2]->IsStopped);
    EXPECT_FALSE(Visible(*cars[1]) || Visible(*cars[2]) || Solid(*cars[1]) || Solid(*cars[2]));

    // 0.2 a step from step 2 on: car 0 is 1.6 > 1/0.7 from the spawner in step 9 (1.4 in step 8 is
    // not), so car 1 leaves in step 9, and car 2 likewise in step 16.
    int started[3] = {1, 0, 0};
    // The first car does not move in step 1, so by step 9 it has made eight moves of 0.2. Car 2
    // follows seven steps after car 1, not eight, because a car already moves in the step in which
    // it is released.
    for (int step = 2; step <= 20; ++step) {
        StepPhysics(1);
        // Only the first step in which a car is seen running is kept, as 0 stands for not yet
        // started.
        for (int i = 1; i < 3; ++i)
            if (started[i] == 0 && !cars[i]->IsStopped) started[i] = step;
    }
    EXPECT_EQ(started[1], 9);
    EXPECT_EQ(started[2], 16);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(Visible(*cars[i]));
        EXPECT_TRUE(Solid(*cars[i])) << "a following car is solid once it leaves";
        EXPECT_FALSE(cars[i]->NeedCallback);
    }
    EXPECT_FALSE(Solid(*cars[0])) << "the first car's mesh collider stays off";
}

TEST_F(EnemyTrainTest, CarsAreDestroyedAtTheEndOfATrackThatIsNotLooped) {
    for (const bool looped : {false, true}) {
        Make(R"("IsPlaying": true, "AutoStart": true, "TrainTrashHold": 100, "TrainSize": 1, "Speed": 25)",
             looped);
        StepPhysics(1);
        // The Ref turns false once the car is destroyed, which the check below relies on; a plain
        // pointer would be left dangling.
        hole::Ref<MoveByPath> car = Cars().at(0);
        // The end is reached after about 20 steps, so 40 leave ample room. On the looped track the
        // same distance covers the 10 units out and the 10 back.
        StepPhysics(40);  // 10 units at 0.5 a step
        EXPECT_EQ(static_cast<bool>(car), looped);
        hole::Destroy(spawner);
        StepFrames(1);
    }
}

TEST_F(EnemyTrainTest, TakesItsValuesFromTheTuningPanelUnlessItKeepsItsOwn) {
    // The values are stored under the title text of each field, so these keys must match the texts
    // in the panel's JSON below exactly.
    DebugField::values["Train speed"] = 4.0f;
    DebugField::values["Train freq"] = 2.5f;
    DebugField::values["Train size"] = 3.0f;
    LoadJson(R"({"objects": [{"name": "Panel", "components": [{"type": "DebugPanel",
        "EnemyTrainSpeed": 11, "EnemyTrainFreq": 21, "EnemyTrainSize": 31}], "children": [
          {"components": [{"type": "DebugField", "id": 11, "TitleText": 12}, {"type": "Text", "id": 12, "text": "Train speed"}]},
          {"components": [{"type": "DebugField", "id": 21, "TitleText": 22}, {"type": "Text", "id": 22, "text": "Train freq"}]},
          {"components": [{"type": "DebugField", "id": 31, "TitleText": 32}, {"type": "Text", "id": 32, "text": "Train size"}]}]}]})");
    EnemyTrain& kept = Make(R"("Speed": 1, "TrainTrashHold": 1, "TrainSize": 1, "AutoStart": true)");
    StepFrames(1);
    EXPECT_EQ(kept.Speed, 1.0f);
    EXPECT_EQ(kept.TrainSize, 1);

    EnemyTrain& tuned = Make(R"("Speed": 1, "TrainTrashHold": 1, "TrainSize": 1, "AutoStart": true)");
    // Make loads the spawner with DontUpdateValues set. Clearing it here still counts, because the
    // panel's values are taken over in the first frame and not while loading.
    tuned.DontUpdateValues = false;
    StepFrames(1);
    EXPECT_EQ(tuned.Speed, 4.0f);
    EXPECT_EQ(tuned.TrainTrashHold, 2.5f);
    EXPECT_EQ(tuned.TrainSize, 3);
    // The timer shows the order: had it been armed before the tuning was taken over, it would be
    // at the old interval of 1.
    EXPECT_EQ(tuned._trainMaxTimer, 2.5f) << "AutoStart arms the tuned interval";
}

TEST_F(EnemyTrainTest, ACarLeavesAtOnceWhenTheCarAheadIsGoneAndSpacingNeedsNoDirection) {
    Make(R"("IsPlaying": true, "AutoStart": true, "TrainTrashHold": 100, "TrainSize": 2, "Speed": 10)");
    StepPhysics(1);
    const std::vector<MoveByPath*> cars = Cars();
    ASSERT_EQ(cars.size(), 2u);
    hole::Destroy(&cars[0]->gameObject());  // swallowed right at the start
    hole::Ref<MoveByPath> follower = cars[1];
    // With the car ahead still there, the follower would wait until step 9; with it gone, a single
    // step is enough.
    StepPhysics(1);
    ASSERT_TRUE(follower);
    EXPECT_FALSE(follower->IsStopped);
    EXPECT_TRUE(Visible(*follower));

    EnemyTrain::CarStart start;
    start.offset = {0, 0, 2};
    // The offset is 2 long, yet the spacing is 1 / 0.7, about 1.43, so only its direction matters.
    // The tolerance allows for rounding in the calculation.
    EXPECT_NEAR(start.Spacing(), 1.0f / 0.7f, 1e-6f);
    start.offset = {};  // a first point on the spawner
    // A zero offset has no direction to work with and gives the plain 1 / 0.7, which is why this
    // comparison can be exact.
    EXPECT_EQ(start.Spacing(), 1.0f / 0.7f);
}

TEST_F(EnemyTrainTest, ATrackWithNoPointsOrNoTemplateReleasesNothing) {
    for (const bool noTemplate : {true, false}) {
        // The interval of 0.01 is shorter than one physics step, so a working spawner would
        // release a train in each of the three steps, six cars in all.
        EnemyTrain& train =
            Make(R"("IsPlaying": true, "AutoStart": true, "TrainTrashHold": 0.01, "TrainSize": 2)");
        if (noTemplate)
            train.SphereObject = nullptr;
        else
            spawner->GetComponent<MovePathEditor>()->Positions.clear();
        // All children are counted, the template included, because Cars() would overlook a copy
        // that was made but left inactive.
        const std::size_t before = spawner->transform().children().size();
        StepPhysics(3);
        EXPECT_EQ(spawner->transform().children().size(), before)
            << (noTemplate ? "no template" : "no points");
        EXPECT_TRUE(Cars().empty());
        hole::Destroy(spawner);
        StepFrames(1);
    }
}

// The interval's rule: a train leaves in the step in which the timer is strictly past the interval.
TEST(EnemyTrainRhythm, ATrainLeavesOnlyOnceTheTimerIsStrictlyPastTheInterval) {
    struct Case {
        float timer, interval, step;
        bool leaves;
        float timerAfter;
    };
    // Dyadic values, so that the sums are exact.
    const Case cases[] = {
        {0.5f, 0.75f, 0.25f, false, 0.75f},  // exactly the interval: not yet
        {0.75f, 0.75f, 0.25f, true, 0.0f},  {0.0f, 0.0f, 0.0f, false, 0.0f},
        {0.0f, 0.0f, 0.125f, true, 0.0f},   {3.0f, 0.5f, 0.25f, true, 0.0f},
    };
    for (const Case& c : cases) {
        float timer = c.timer;
        // The call changes timer, so it has to come before the check of the value left in it.
        EXPECT_EQ(EnemyTrain::Tick(timer, c.interval, c.step), c.leaves) << c.timer << " + " << c.step;
        EXPECT_EQ(timer, c.timerAfter) << c.timer << " + " << c.step;
    }
}

}  // namespace
