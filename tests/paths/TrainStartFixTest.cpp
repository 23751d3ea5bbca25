/*
 * Checks that TrainStartFix puts a train's From and To markers and its car template where the
 * track now runs, and when it leaves them alone. Track, train and aid sit on one spawner object
 * loaded from JSON. The tests move the spawner after loading and then call Align or AlignAll
 * themselves, since stepping frames does not start the aid.
 */
#include <gtest/gtest.h>

#include <string>

#include "paths/PathTestTypes.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/TrainStartFix.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class TrainStartFixTest : public hole::test::EngineFixture {
protected:
    TrainStartFixTest() { pathtest::RegisterTypes(); }
};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TrainStartFixTest, LinesTheMarkersAndTheCarUpWithTheTrackWhereverItWasMoved) {
    struct Case {
        const char* points;
        Vector3 toPosition;
        Vector3 toForward;
    };
    // The track object is moved from (1, 0, 1) to (1, 0, 0) after it was made.
    const Case cases[] = {
        {R"([{"EndPoint": [1, 0, 5]}, {"EndPoint": [4, 0, 5]}])", {4, -0.46f, 5}, {-1, 0, 0}},
        {R"([{"EndPoint": [1, 0, 5]}])", {1, -0.46f, 5}, {0, 0, -1}},  // one point: its segment from p
    };
    // With two points the last segment runs from (1, 0, 5) to (4, 0, 5), along +x, so To faces
    // back along -x. With one point it starts at the spawner's position (1, 0, 0) and runs along
    // +z, so To faces -z.
    for (const Case& c : cases) {
        auto created = LoadJson(R"({"objects": [{"name": "Spawner", "position": [1, 0, 1], "components": [
            {"type": "MovePathEditor", "Positions": )" +
                                std::string(c.points) + R"(},
            {"type": "EnemyTrain", "SphereObject": 2, "From": 3, "To": 4}, {"type": "TrainStartFix"}],
            "children": [{"id": 2, "name": "Car", "active": false, "components": [{"type": "MoveByPath"}]},
                         {"id": 3, "name": "From"}, {"id": 4, "name": "To"}]}]})");
        hole::SceneObject& spawner = *created[0];
        spawner.transform().SetPosition({1, 0, 0});
        spawner.GetComponent<TrainStartFix>()->Align();

        const EnemyTrain& train = *spawner.GetComponent<EnemyTrain>();
        ExpectNear(train.From->transform().position(), {1, -0.46f, 0}, "From");
        ExpectNear(train.From->transform().forward(), {0, 0, 1}, "From faces along the first segment");
        // The markers are set 0.46 below the track, while the car template stays at the track's
        // own height.
        ExpectNear(train.SphereObject->transform().position(), {1, 0, 0}, "car template");
        ExpectNear(train.To->transform().position(), c.toPosition, "To");
        ExpectNear(train.To->transform().forward(), c.toForward, "To faces back along the last segment");
        hole::Destroy(&spawner);
        StepFrames(1);
    }
}

TEST_F(TrainStartFixTest, DoesNothingInPlayOrWithoutATrain) {
    auto created = LoadJson(R"({"objects": [
        {"name": "Spawner", "position": [1, 0, 1], "components": [
          {"type": "MovePathEditor", "Positions": [{"EndPoint": [1, 0, 5]}]},
          {"type": "EnemyTrain", "From": 2}, {"type": "TrainStartFix"}]},
        {"id": 2, "name": "From", "position": [1, 0, 1]},
        {"name": "Lonely", "components": [{"type": "MovePathEditor"}, {"type": "TrainStartFix"}]}]})");
    hole::SceneObject& spawner = *created[0];
    // From is a separate object here and not a child, so it stays at (1, 0, 1) when the spawner
    // moves, and any change to it would have to come from the aid.
    spawner.transform().SetPosition({3, 0, 3});
    StepFrames(5);  // played: the aid never runs by itself
    EXPECT_EQ(spawner.GetComponent<EnemyTrain>()->From->transform().position(), Vector3(1, 0, 1));
    created[2]->GetComponent<TrainStartFix>()->Align();  // no train on its object: nothing to do

    // A level tool aligns the whole level at once; the lonely aid is not counted.
    hole::SceneObject* level = engine->CreateObject("Level");
    spawner.transform().SetParent(&level->transform());
    created[2]->transform().SetParent(&level->transform());
    // This train has neither To nor a car template set, so aligning must also work with From
    // alone. It ends at the spawner's x and z, lowered by 0.46.
    EXPECT_EQ(TrainStartFix::AlignAll(*level), 1);
    EXPECT_EQ(spawner.GetComponent<EnemyTrain>()->From->transform().position(), Vector3(3, -0.46f, 3));
}

}  // namespace
