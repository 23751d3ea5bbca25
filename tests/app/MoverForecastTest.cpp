/*
 * Checks that the forecast functions predict where the movers really go. Most tests load a small
 * scene from JSON, step the physics once so the mover is under way, and take a forecast from the
 * live component; the hole's test forecasts before any step. The physics then advances one step
 * per forecast entry, and the object's position is compared with that entry. Entry 0 is the
 * position at the moment of forecasting, so no extra step may come between the forecast and the
 * comparison.
 */
#include "app/MoverForecast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/Player.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "paths/PathTestTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/BuildPaths.h"
#include "support/EngineFixture.h"

using hole::Vector3;
using hole_app::Track;

namespace {

// A forecast and the real motion may part by no more than this (world units) over the whole
// forecast: both run the mover's own step, so only the physics' own rounding may differ.
constexpr float kTolerance = 1e-4f;
// Entries in a forecast, the present one included: 120 entries are matched by 119 further physics
// steps.
constexpr int kSteps = 120;

// Movers in empty space (no ground, nothing to touch), with the physics running, so that a moving
// block's body is carried by the physics as in play.
class MoverForecastTest : public hole::test::EngineFixture {
protected:
    // The types must be registered before a test calls LoadJson, which names components by type.
    // The layer table is loaded into the shared PhysicsLayers::Project(), which outlives the
    // fixture, so the destructor resets it.
    MoverForecastTest() {
        pathtest::RegisterTypes();
        engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
        std::string error;
        EXPECT_TRUE(hole::PhysicsLayers::Project().LoadFile(
            hole::test::SourceDir() / "assets/physics_layers.json", error))
            << error;
    }
    ~MoverForecastTest() override { hole::PhysicsLayers::Project().Reset(); }

    // The forecast must use the engine's own fixed step; with another length its entries would
    // drift from the positions StepPhysics gives.
    float Step() const { return engine->config().fixedDeltaTime; }

    // Steps the physics once per forecast entry after the first and compares where `object` is.
    void ExpectFollows(const hole::SceneObject& object, const Track& forecast) {
        // Stops before the loop indexes a track of the wrong length. A failed ASSERT leaves only
        // this helper, not the calling test, so the tests call it last.
        ASSERT_EQ(forecast.size(), static_cast<std::size_t>(kSteps));
        EXPECT_LT(Vector3::Distance(object.transform().position(), forecast[0]), kTolerance);
        // Each pass steps first and compares afterwards: k = 1 is the position after one step, k =
        // 119 the last.
        for (int k = 1; k < kSteps; ++k) {
            StepPhysics(1);
            ASSERT_LT(Vector3::Distance(object.transform().position(), forecast[static_cast<std::size_t>(k)]),
                      kTolerance)
                << "step " << k;
        }
    }
};

// The two legs of the path are about 2.24 and 3.35 units long and meet at a sharp turn, so an
// error in how a step is split at a point would show as a jump in distance.
TEST_F(MoverForecastTest, AMovingBlocksForecastIsWhereItsBodyGoes) {
    auto created = LoadJson(R"({"objects": [{"name": "Block", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"},
        {"type": "MovingItem", "isStopped": false, "Speed": 3, "DontUpdateSpeed": true,
         "MovePath": [[0, 0.5, 0], [2, 0.5, 1], [-1, 0.5, 2.5]]}]}]})");
    StepPhysics(1);  // it starts
    const MovingItem& item = *created[0]->GetComponent<MovingItem>();
    // Taken from the moving item after its first step, so entry 0 is its position now. The
    // distance check that follows keeps the test from passing on a block that stands still in both
    // the forecast and the scene.
    const Track forecast = hole_app::ForecastItem(item, kSteps, Step());
    // Far enough to pass every point and turn back at both ends.
    EXPECT_GT(Vector3::Distance(forecast.front(), forecast[40]), 1.0f);
    ExpectFollows(*created[0], forecast);
}

// The pivot lies at the object's own height, about 2.24 units away (2 along x, 1 along z), so an
// error in the angle shows up directly as distance.
TEST_F(MoverForecastTest, AnOrbitersForecastIsWhereItTurns) {
    auto created = LoadJson(R"({"objects": [{"name": "Orbiter", "position": [2, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider"},
        {"type": "MovingRound", "isStopped": false, "Speed": 3, "Pivvot": [0, 0.5, 1]}]}]})");
    StepPhysics(1);
    const Track forecast = hole_app::ForecastRound(*created[0]->GetComponent<MovingRound>(), kSteps, Step());
    ExpectFollows(*created[0], forecast);
}

// The path joins a straight piece to a Bezier piece whose helper point is the corner [4, 0, 0], so
// the comparison covers both kinds and the passage between them.
TEST_F(MoverForecastTest, AFollowersForecastIsWhereItGoesAlongCurvesAndBack) {
    auto created = LoadJson(R"({"objects": [{"name": "Follower", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider"},
        {"type": "MovePathEditor", "Positions": [{"EndPoint": [2, 0, 0]},
          {"EndPoint": [4, 0, 2], "IsBezier": true, "BezierHelper": [4, 0, 0]}]},
        {"type": "MoveByPath", "Speed": 5, "Side": true}]}]})");
    StepPhysics(1);
    const Track forecast =
        hole_app::ForecastFollower(*created[0]->GetComponent<MoveByPath>(), kSteps, Step());
    ExpectFollows(*created[0], forecast);
}

// The cars of three trains: those out, those waiting for the car ahead and those not made yet.
TEST_F(MoverForecastTest, ATrainsForecastIsWhereItsCarsGoAndWhenTheyLeave) {
    auto created = LoadJson(R"({"objects": [{"name": "Spawner", "components": [
        {"type": "MovePathEditor", "IsLooped": true,
         "Positions": [{"EndPoint": [0, 0, 2]}, {"EndPoint": [6, 0, 2]}]},
        {"type": "EnemyTrain", "SphereObject": 2, "DontUpdateValues": true, "IsPlaying": true,
         "AutoStart": true, "Speed": 5, "TrainTrashHold": 1.1, "TrainSize": 3}],
        "children": [{"id": 2, "name": "Car", "active": false, "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"},
            {"type": "MeshRenderer"}, {"type": "MoveByPath"}]}]}]})");
    hole::SceneObject& spawner = *created[0];
    StepPhysics(1);  // the first train is made
    const std::vector<hole_app::CarForecast> forecast =
        hole_app::ForecastTrain(*spawner.GetComponent<EnemyTrain>(), kSteps, Step());
    // Three cars now, three of the train after the interval, three of the one after that.
    ASSERT_EQ(forecast.size(), 9u);

    // The model is itself a child of the spawner, so it has to be told apart from the cars made
    // from it.
    const hole::SceneObject* model = &spawner.GetComponent<EnemyTrain>()->SphereObject->gameObject();
    // Run again at every step, because new cars join the children during the run. The order of the
    // children matters: car c in this list is compared with forecast entry c.
    auto cars = [&] {
        std::vector<const MoveByPath*> out;
        for (const hole::Transform* child : spawner.transform().children()) {
            const hole::SceneObject& object = child->gameObject();
            if (&object == model || !object.activeSelf()) continue;
            if (const MoveByPath* car = object.GetComponent<MoveByPath>()) out.push_back(car);
        }
        return out;
    };
    // Counts the comparisons of position, not the cars: one car out for ten steps adds ten.
    int leftInTheForecast = 0;
    for (int k = 0; k < kSteps; ++k) {
        // Step 0 compares the present state, so the physics must not advance before it.
        if (k > 0) StepPhysics(1);
        const std::vector<const MoveByPath*> real = cars();
        for (std::size_t c = 0; c < forecast.size(); ++c) {
            const Vector3 expected = forecast[c].track[static_cast<std::size_t>(k)];
            const bool outOfReach = expected == hole_app::kOutOfReach;
            // No such car exists yet. With only the first train's three cars made, entries 3 to 8
            // come here, and each must still be out of reach.
            if (c >= real.size()) {
                ASSERT_TRUE(outOfReach) << "car " << c << " forecast out before it was made, step " << k;
                continue;
            }
            // A car that exists but waits for the one ahead is stopped, and its forecast must be
            // out of reach for just as long. Comparing the two flags at every step pins the exact
            // step on which it leaves.
            ASSERT_EQ(outOfReach, real[c]->IsStopped) << "car " << c << " leaves when forecast, step " << k;
            if (outOfReach) continue;
            ++leftInTheForecast;
            ASSERT_LT(Vector3::Distance(real[c]->transform().position(), expected), kTolerance)
                << "car " << c << ", step " << k;
        }
    }
    // Without this, a forecast that kept the cars out of reach could pass while hardly a position
    // was compared. More than 120 comparisons cannot come from one car alone.
    EXPECT_GT(leftInTheForecast, kSteps);
    // All nine forecast cars must have been made by the end, so the later trains are checked as
    // real cars too and not just as absent ones.
    EXPECT_EQ(cars().size(), 9u);
}

// The hole holding for 30 steps, then letting go: its easing and its path, curves included.
TEST_F(MoverForecastTest, TheHolesForecastIsWhereItGoesWhileHoldingAndLettingGo) {
    auto created = LoadJson(R"({"objects": [
        {"id": 3, "name": "Path", "components": [{"type": "MovePathEditor", "id": 4, "Positions": [
            {"EndPoint": [3, 0, 0]}, {"EndPoint": [6, 0, 3], "IsBezier": true, "BezierHelper": [6, 0, 0]},
            {"EndPoint": [6, 0, 20]}]}]},
        {"name": "Hole", "components": [{"type": "Player", "DefaultSpeed": 3, "BoostSpeed": 7,
          "TransitionInTime": 0.5, "TransitionOutTime": 0.2, "IsTesting": true, "state": 2}]}]})");
    Player& player = *created[1]->GetComponent<Player>();
    // The scene's JSON does not link the player to the path, so it is set here, before the
    // forecast reads the player.
    player.MovePath = created[0]->GetComponent<MovePathEditor>();
    constexpr int kHold = 30;
    // The hold lasts for the first kHold steps of the forecast, and the loop below has to switch
    // the state at the same step.
    const Track forecast = hole_app::ForecastHole(player, true, kHold, kSteps, Step());
    ASSERT_EQ(forecast.size(), static_cast<std::size_t>(kSteps));
    for (int k = 1; k < kSteps; ++k) {
        // Entry k is reached by step k - 1 counted from zero, so k = 1 to 30 hold and k = 31
        // onwards let go. The state is set before the step it applies to; setting it afterwards
        // would shift the release by one step.
        player.state = k - 1 < kHold ? Player::State::HoldMoving : Player::State::DefaultMoving;
        StepPhysics(1);
        ASSERT_LT(Vector3::Distance(player.transform().position(), forecast[static_cast<std::size_t>(k)]),
                  kTolerance)
            << "step " << k;
    }
    // The first leg runs along x with z at 0, so a z above 1 shows that the hole got well into the
    // curve.
    EXPECT_GT(player.transform().position().z, 1.0f) << "the forecast ran past the curve";
}

}  // namespace
