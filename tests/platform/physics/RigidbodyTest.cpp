/*
 * Checks how bodies move under forces, gravity, their own velocity, poses written by code and
 * constraints. The tests on the fixture build objects, let the world run a known number of 0.02 s
 * steps and compare the outcome with values worked out by hand. Results are read from the body,
 * from the object's transform or from both, because poses travel in both directions between them.
 * One further test uses an engine without a physics world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace hole::test {
namespace {

using RigidbodyMotion = PhysicsTest;

TEST_F(RigidbodyMotion, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        float mass;
        Vector3 value;
        Vector3 expected;  // Δv after one step
    };
    const float dt = 0.02f;
    // The masses differ from 1 so that a wrong use of mass shows. Force gives 100 × 0.02 / 2 = 1
    // and Acceleration gives 50 × 0.02 = 1 whatever the mass; dividing the VelocityChange by its
    // mass of 5 would give 0.6 instead of 3.
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, {4.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},                // J / m
        {ForceMode::Force, 2.0f, {100.0f, 0.0f, 0.0f}, {100.0f * dt / 2.0f, 0.0f, 0.0f}},  // F·dt / m
        {ForceMode::VelocityChange, 5.0f, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}},
        {ForceMode::Acceleration, 5.0f, {0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 50.0f * dt}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the world, so each new one starts 10 units further along
        // x, out of reach of the others.
        SceneObject* object =
            Object("body" + std::to_string(index), {10.0f * static_cast<float>(index), 5.0f, 0.0f});
        ++index;
        AddBox(object);
        Rigidbody* body = AddBody(object, false, false);
        body->SetMass(c.mass);
        // Drag would eat into the velocity between the two readings and blur the comparison.
        body->SetDrag(0.0f);
        Step();  // the body enters the simulation
        const Vector3 before = body->velocity();
        body->AddForce(c.value, c.mode);
        Step();
        const Vector3 change = body->velocity() - before;
        EXPECT_NEAR(change.x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(change.z, c.expected.z, 1e-4f) << static_cast<int>(c.mode);
        // The force lasts one step only.
        Step();
        EXPECT_NEAR((body->velocity() - before).x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyMotion, GravityPullsOnlyWhileUsed) {
    SceneObject* falling = Object("falling", {0.0f, 10.0f, 0.0f});
    AddBox(falling);
    Rigidbody* a = AddBody(falling);
    SceneObject* floating = Object("floating", {5.0f, 10.0f, 0.0f});
    AddBox(floating);
    Rigidbody* b = AddBody(floating, false, false);
    // Ten steps are 0.2 s: the speed reaches 9.81 × 0.2 = 1.962 downwards and the fall is about
    // 0.2 units, past the 9.9 mark.
    Step(10);
    EXPECT_LT(falling->transform().position().y, 9.9f);
    EXPECT_NEAR(a->velocity().y, -9.81f * 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 10.0f);
    // Gravity can be switched on for a body already in the simulation; five steps then give 9.81 ×
    // 0.1 = 0.981 downwards.
    b->SetUseGravity(true);
    Step(5);
    EXPECT_LT(b->velocity().y, -0.9f);
}

TEST_F(RigidbodyMotion, KinematicBodyTravelsItsVelocityEachStep) {
    SceneObject* mover = Object("mover", {0.0f, 1.0f, 0.0f});
    AddBox(mover);
    // The body keeps the helper's default of gravity on, so the steady y below also shows that
    // gravity does not act on a kinematic body.
    Rigidbody* body = AddBody(mover, true);
    body->SetVelocity({2.0f, 0.0f, -1.0f});
    // Each step adds 0.04 to x and takes 0.02 from z, so the fifth ends at x = 0.2, z = -0.1. The
    // velocity is not used up by travelling.
    for (int i = 1; i <= 5; ++i) {
        Step();
        const Vector3 p = mover->transform().position();
        EXPECT_NEAR(p.x, 2.0f * 0.02f * static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(p.y, 1.0f, 1e-6f);
        EXPECT_NEAR(p.z, -1.0f * 0.02f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_EQ(body->velocity(), Vector3(2.0f, 0.0f, -1.0f));
    body->SetVelocity(Vector3::Zero());
    const Vector3 stopped = mover->transform().position();
    Step(3);
    EXPECT_EQ(mover->transform().position(), stopped);
}

TEST_F(RigidbodyMotion, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    SceneObject* pusher = Object("pusher", {-3.0f, 0.5f, 0.0f});
    AddBox(pusher);
    AddBody(pusher, true);
    SceneObject* crate = Object("crate", {0.0f, 0.5f, 0.0f});
    AddBox(crate);
    AddBody(crate);
    // Lets the crate settle on the floor before anything touches it.
    Step(20);
    // 60 moves of 0.05 take the pusher from x = -3 to 0. The gap between the facing sides is 2
    // units, so the first 40 moves close it and the last 20 do the pushing.
    for (int i = 0; i < 60; ++i) {
        pusher->transform().Translate({0.05f, 0.0f, 0.0f}, Space::World);
        Step();
    }
    // The pusher went where its transform was put; the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
    // The pusher's front ends at x = 0.5 and the crate is 0.5 deep from its centre, which puts the
    // crate near x = 1; 0.9 leaves room for a little overlap.
    EXPECT_GT(crate->transform().position().x, 0.9f);
}

TEST_F(RigidbodyMotion, MovePositionTakesAKinematicBodyThereInOneStep) {
    SceneObject* object = Object("platform", {0.0f, 0.0f, 0.0f});
    AddBox(object);
    Rigidbody* body = AddBody(object, true);
    Step();
    // Both calls only set a target that the next step carries out, so the transform still reads
    // zero right after them.
    body->MovePosition({1.0f, 2.0f, 3.0f});
    body->MoveRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(object->transform().position(), Vector3::Zero());  // not before the step
    Step();
    EXPECT_NEAR(Vector3::Distance(object->transform().position(), {1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(object->transform().rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)), 0.0f,
                0.01f);
    Step(2);  // a Move is a one-off
    EXPECT_NEAR(Vector3::Distance(object->transform().position(), {1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
}

TEST_F(RigidbodyMotion, BoxDroppedOnGroundComesToRestOnItAndSleeps) {
    Ground();
    SceneObject* box = Object("box", {0.0f, 3.0f, 0.0f});
    AddBox(box);
    Rigidbody* body = AddBody(box);
    // Six seconds: the box falls 2.5 units in about 0.7 s, and the rest is time to settle and fall
    // asleep. With half a unit below its centre it rests at y = 0.5.
    Step(300);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(body->velocity().Magnitude(), 0.01f);
    EXPECT_TRUE(body->IsSleeping());
    // Waking takes effect at once, without a step in between.
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    body->AddForce({0.0f, 10.0f, 0.0f}, ForceMode::VelocityChange);
    // 0.1 s at 10 units a second, less what gravity takes, lifts the box by nearly 1 unit from
    // 0.5, so it clears 1.0.
    Step(5);
    EXPECT_GT(box->transform().position().y, 1.0f);
}

TEST_F(RigidbodyMotion, PoseSetByCodeReachesTheBodyBeforeTheNextStep) {
    SceneObject* box = Object("box", {0.0f, 5.0f, 0.0f});
    AddBox(box);
    Rigidbody* body = AddBody(box, false, false);
    // This step brings the body into the simulation with its first pose, so the next write has to
    // move an existing body.
    Step();
    box->transform().SetPosition({7.0f, 1.0f, 0.0f});
    Step();
    // Both sides are compared: the body must have taken the new pose, and the step must not have
    // written the old one back to the transform.
    EXPECT_NEAR(Vector3::Distance(body->position(), {7.0f, 1.0f, 0.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(box->transform().position(), {7.0f, 1.0f, 0.0f}), 0.0f, 1e-5f);
    // Moving the parent moves a body below it as well.
    SceneObject* holder = Object("holder", Vector3::Zero());
    SceneObject* child = Object("child", {0.0f, 0.0f, 0.0f}, holder);
    AddBox(child);
    Rigidbody* childBody = AddBody(child, true);
    Step();
    // Only the parent is written; the child's local pose is unchanged, yet its body must arrive at
    // world z = 4.
    holder->transform().SetPosition({0.0f, 0.0f, 4.0f});
    Step();
    EXPECT_NEAR(childBody->position().z, 4.0f, 1e-5f);
}

TEST_F(RigidbodyMotion, FrozenAxesStayPutUntilTheConstraintsAreRemoved) {
    SceneObject* box = Object("box", {0.0f, 5.0f, 0.0f});
    AddBox(box);
    Rigidbody* body = AddBody(box);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Step();
    body->AddForce({3.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    body->AddTorque({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    // Ten steps at 3 units a second cover 0.6 along the free x axis, while gravity pulls on the
    // frozen y axis and the torque on the frozen rotation.
    Step(10);
    EXPECT_FLOAT_EQ(box->transform().position().y, 5.0f);
    EXPECT_GT(box->transform().position().x, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(box->transform().rotation(), Quaternion::Identity()), 0.0f, 0.01f);
    // From here gravity and torque count again: a free fall of 0.2 s is about 0.2 units, enough to
    // pass 4.9.
    body->SetConstraints(RigidbodyConstraints::None);
    body->AddTorque({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_LT(box->transform().position().y, 4.9f);
    EXPECT_GT(Quaternion::Angle(box->transform().rotation(), Quaternion::Identity()), 5.0f);
}

TEST_F(RigidbodyMotion, SwitchingKinematicOffLetsTheBodyFallWithItsVelocity) {
    SceneObject* box = Object("box", {0.0f, 5.0f, 0.0f});
    AddBox(box);
    Rigidbody* body = AddBody(box, true);
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    Step(5);
    EXPECT_FLOAT_EQ(box->transform().position().y, 5.0f);
    // Let go and pushed in the same call: the push counts.
    body->SetIsKinematic(false);
    // No mass is set here, so the expected z speed of 2 from an impulse of 2 relies on a default
    // mass of 1.
    body->AddForce({0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
    Step(5);
    EXPECT_LT(box->transform().position().y, 5.0f);
    // The x velocity set while the body was kinematic carries over into its free motion.
    EXPECT_NEAR(body->velocity().x, 1.0f, 0.01f);
    EXPECT_NEAR(body->velocity().z, 2.0f, 0.01f);
    body->SetIsKinematic(true);
    const Vector3 held = box->transform().position();
    // A kinematic body travels at its velocity, so what is left from the fall must be cleared for
    // it to hold its place.
    body->SetVelocity(Vector3::Zero());
    Step(5);
    EXPECT_EQ(box->transform().position(), held);
}

TEST_F(RigidbodyMotion, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    };
    // The wall fills x from 4.95 to 5.05 and the sphere's radius is 0.1. At 6 units a step the
    // sphere is at 0, then 6, and overlaps the wall at neither position, so only a check along the
    // path can stop it.
    const Case cases[] = {{CollisionDetectionMode::Discrete, true},
                          {CollisionDetectionMode::Continuous, false},
                          {CollisionDetectionMode::ContinuousSpeculative, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SceneObject* wall = Object("wall", {5.0f, 0.0f, z});
        AddBox(wall, {0.1f, 4.0f, 4.0f});
        SceneObject* bullet = Object("bullet", {0.0f, 0.0f, z});
        auto* sphere = bullet->AddComponent<SphereCollider>();
        sphere->SetRadius(0.1f);
        Rigidbody* body = AddBody(bullet, false, false);
        body->SetCollisionDetectionMode(c.mode);
        body->SetVelocity({300.0f, 0.0f, 0.0f});  // 6 units a step
        Step(3);
        EXPECT_EQ(bullet->transform().position().x > 5.0f, c.passes) << static_cast<int>(c.mode);
        // The next case gets its own lane; walls are 4 wide, so lanes 10 apart do not touch.
        z += 10.0f;
    }
}

TEST(RigidbodyWithoutWorld, KeepsItsSettingsAndDoesNothing) {
    Engine engine;  // no physics world
    SceneObject* object = engine.CreateObject("box");
    auto* box = object->AddComponent<BoxCollider>();
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(3.0f);
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    body->AddForce({5.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    engine.Frame(0.02f);
    EXPECT_EQ(object->transform().position(), Vector3::Zero());
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_FALSE(body->IsSleeping());
    // The body sits on the same object, but without a world the link is not made. Code that reads
    // the attached body has to expect null.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_FALSE(box->IsRegistered());
}

}  // namespace
}  // namespace hole::test
