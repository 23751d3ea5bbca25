/*
 * Checks an object that circles a pivot by a fixed angle per physics step, stands still while
 * stopped, and is knocked loose when a collider on one particular layer touches it. Make loads the
 * orbiter with its body and colliders, and AngleOf turns its position back into an angle to
 * compare with steps times Speed. The knock is tested by calling OnTriggerEnter directly, so it
 * does not depend on an overlap found by the physics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "paths/PathTestTypes.h"
#include "paths/MovingRound.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class MovingRoundTest : public hole::test::EngineFixture {
protected:
    MovingRoundTest() { pathtest::RegisterTypes(); }

    // An orbiter 2 units from its pivot at (1, 0, 0), on a kinematic, fully frozen body with a solid
    // box and a trigger sphere.
    MovingRound& Make() {
        auto created = LoadJson(R"({"objects": [{"name": "Orbiter", "position": [3, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "constraints": 126},
            {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
            {"type": "MovingRound", "Pivvot": [1, 0, 0], "Speed": 2, "isStopped": false}]}]})");
        return *created[0]->GetComponent<MovingRound>();
    }

    // The orbit angle about the pivot, in degrees, counted from +x towards +z.
    static float AngleOf(const MovingRound& orbiter) {
        const Vector3 r = orbiter.transform().position() - orbiter.Pivvot;
        // The factor is 180 / π. The result lies between -180 and 180 degrees, so a test has to
        // stay below half a turn to compare it directly with steps times Speed.
        return std::atan2(r.z, r.x) * 57.29578f;
    }
};

TEST_F(MovingRoundTest, TurnsItsSpeedInDegreesEveryStepWhateverTheStepLength) {
    for (const float step : {0.02f, 0.05f}) {
        // The step length is handed over when an engine is built, so each case needs a new one.
        // The old engine is destroyed first, so two never exist side by side.
        engine.reset();
        hole::EngineConfig config;
        config.fixedDeltaTime = step;
        engine = std::make_unique<hole::Engine>(config);
        MovingRound& orbiter = Make();
        // Ten steps of 2 degrees give 20 for both step lengths. Scaled by time they would give 0.4
        // and 1 degree instead.
        StepPhysics(10);
        // Turning about (0, -1, 0) carries +x towards +z.
        EXPECT_NEAR(AngleOf(orbiter), 20.0f, 1e-3f) << "step " << step;
        EXPECT_NEAR((orbiter.transform().position() - orbiter.Pivvot).Magnitude(), 2.0f, 1e-4f);
        EXPECT_EQ(orbiter.Side, false) << "its start leaves Side as stored";
    }
}

TEST_F(MovingRoundTest, StandsStillWhileStopped) {
    MovingRound& orbiter = Make();
    orbiter.isStopped = true;
    StepPhysics(5);
    EXPECT_EQ(orbiter.transform().position(), Vector3(3, 0, 0));
}

TEST_F(MovingRoundTest, ABodyOnLayer12KnocksItLooseAnyOtherIsIgnored) {
    engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
    MovingRound& orbiter = Make();
    hole::Rigidbody& body = *orbiter.GetComponent<hole::Rigidbody>();
    // A kinematic body would not take up the push as velocity. The frozen constraints still hold
    // it until the knock releases them.
    body.SetIsKinematic(false);
    StepPhysics(1);
    hole::SceneObject* hitter = engine->CreateObject("Hitter");
    hitter->transform().SetPosition({3, 1, 0});
    auto* volume = hitter->AddComponent<hole::SphereCollider>();

    // Next to the knock layer, so a check for a range of layers would fail here. The orbiter has
    // to stay running and frozen.
    hitter->SetLayer(11);
    orbiter.OnTriggerEnter(*volume);
    EXPECT_FALSE(orbiter.isStopped);
    EXPECT_EQ(body.constraints(), hole::RigidbodyConstraints::FreezeAll);

    hitter->SetLayer(MovingRound::kKnockLayer);
    // Computed before the call from the same positions: three times the offset to the hitter, plus
    // 2 down. After one step of 2 degrees the orbiter is near (2.999, 0, 0.07), so the push is
    // about (0.004, 1, -0.21).
    const Vector3 push =
        (hitter->transform().position() - orbiter.transform().position()) * 3.0f + Vector3(0.0f, -2.0f, 0.0f);
    orbiter.OnTriggerEnter(*volume);
    EXPECT_TRUE(orbiter.isStopped);
    // The constraints have to be lifted, since a fully frozen body could not move with the
    // velocity checked below.
    EXPECT_EQ(body.constraints(), hole::RigidbodyConstraints::None);
    // At once, on a body of mass 1: about (0, 1, 0), the orbiter having turned a little.
    EXPECT_NEAR(body.velocity().x, push.x, 1e-4f);
    EXPECT_NEAR(body.velocity().y, push.y, 1e-4f);
    EXPECT_NEAR(body.velocity().z, push.z, 1e-4f);
    EXPECT_NEAR(push.y, 1.0f, 1e-4f);
}

}  // namespace
