// One physics step of the engine's physics world against raw Bullet stepping the same bodies with the
// same shapes and settings, in the same program.
//
// Scene: N boxes (1 unit) in stacks of two on a static floor, settling, and one trigger sphere moved
// back and forth across them by a kinematic body. "Awake": every box has a sleep threshold of 0, so
// all N stay awake. "Asleep": the scene is stepped until every box sleeps, and only the trigger moves.
// The raw side uses btDefaultMotionState (as a game on raw Bullet would, to learn the poses) and reads
// the trigger's overlaps from its ghost object's manifolds each step, as the engine does.
// BM_RawBulletStepPosesRead is the same raw scene without motion states: after each step it reads
// the position and rotation of every awake body itself, which spares Bullet's interpolated pose and
// its call per body. The engine learns its poses that way, so this is the stricter raw side.
//
// Engine ÷ raw is read from the two figures of the same N and state. BM_EngineFrame adds the engine's
// own frame around the step (hook walks over every component) for reference.
//
// BM_EngineKindSwitch / BM_RawBulletKindSwitch: one box among the N awake ones turned kinematic and
// back to dynamic (a swallowed block let go), which takes the body out of the world and puts it back.
// The raw side does what raw Bullet asks for a change of kind, with Bullet's own pair cache, whose
// removal walks every pair of the world; the engine's cache visits only the body's own pairs.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kTriggerSpeed = 3.0f;
constexpr float kAngularDrag = 0.05f;

// The placement of box i: stacks of two, 1.5 apart, a little above the floor so they settle.
btVector3 BoxPosition(int i, int side) {
    const int column = i / 2;
    const int level = i % 2;
    const float x = (static_cast<float>(column % side) - static_cast<float>(side) * 0.5f) * 1.5f;
    const float z = (static_cast<float>(column / side) - static_cast<float>(side) * 0.5f) * 1.5f;
    return {x, 0.55f + static_cast<float>(level) * 1.1f, z};
}

int Side(int n) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>((n + 1) / 2))));
}

float Extent(int n) {
    return static_cast<float>(Side(n)) * 0.75f;
}

// The same damping as Rigidbody's drag mapping for one 0.02 s step.
float BulletDamping(float drag) {
    return static_cast<float>(1.0 - std::pow(1.0 + static_cast<double>(drag) * kStep, -1.0 / kStep));
}

// --- engine ---------------------------------------------------------------------------------------

struct EngineScene {
    EngineScene(int n, bool awake) {
        world = engine.AddSystem(std::make_unique<hole::PhysicsWorld>());
        const float floorSize = Extent(n) * 2.0f + 4.0f;
        hole::SceneObject* floor = engine.CreateObject("floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<hole::BoxCollider>()->SetSize({floorSize, 1.0f, floorSize});
        const int side = Side(n);
        for (int i = 0; i < n; ++i) {
            hole::SceneObject* box = engine.CreateObject("box");
            const btVector3 p = BoxPosition(i, side);
            box->transform().SetPosition({p.x(), p.y(), p.z()});
            box->AddComponent<hole::BoxCollider>();
            auto* body = box->AddComponent<hole::Rigidbody>();
            if (awake) body->SetSleepThreshold(0.0f);
            bodies.push_back(body);
        }
        hole::SceneObject* sweeper = engine.CreateObject("sweeper");
        sweeper->transform().SetPosition({-Extent(n), 0.5f, 0.0f});
        auto* sphere = sweeper->AddComponent<hole::SphereCollider>();
        sphere->SetRadius(1.5f);
        sphere->SetIsTrigger(true);
        trigger = sweeper->AddComponent<hole::Rigidbody>();
        trigger->SetIsKinematic(true);
        trigger->SetVelocity({kTriggerSpeed, 0.0f, 0.0f});
        extent = Extent(n);
    }
    void Turn() {
        const float x = trigger->position().x;
        if (x > extent) trigger->SetVelocity({-kTriggerSpeed, 0.0f, 0.0f});
        if (x < -extent) trigger->SetVelocity({kTriggerSpeed, 0.0f, 0.0f});
    }
    void Step() {
        Turn();
        world->Simulate(kStep);
    }
    bool AllAsleep() const {
        for (const hole::Rigidbody* body : bodies) {
            if (!body->IsSleeping()) return false;
        }
        return true;
    }

    hole::Engine engine;
    hole::PhysicsWorld* world = nullptr;
    std::vector<hole::Rigidbody*> bodies;
    hole::Rigidbody* trigger = nullptr;
    float extent = 0.0f;
};

// --- raw Bullet -----------------------------------------------------------------------------------

struct RawScene {
    enum class Poses { MotionStates, ReadAfterStep };

    RawScene(int n, bool awake, Poses poseSource = Poses::MotionStates) : poses(poseSource) {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        const float floorSize = Extent(n) * 2.0f + 4.0f;
        floorShape = std::make_unique<btBoxShape>(btVector3(floorSize * 0.5f, 0.5f, floorSize * 0.5f));
        floor.setCollisionShape(floorShape.get());
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        floor.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        const int side = Side(n);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < n; ++i) {
            const btTransform start(btQuaternion::getIdentity(), BoxPosition(i, side));
            auto motion =
                poses == Poses::MotionStates ? std::make_unique<btDefaultMotionState>(start) : nullptr;
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion.get(), &boxShape, inertia);
            info.m_startWorldTransform = start;
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0.0f, BulletDamping(kAngularDrag));
            body->setSleepingThresholds(awake ? 0.0f : 0.8f, awake ? 0.0f : 1.0f);
            world.addRigidBody(body.get());
            motions.push_back(std::move(motion));
            bodies.push_back(std::move(body));
        }
        ghost.setCollisionShape(&sphereShape);
        ghost.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        ghost.forceActivationState(DISABLE_DEACTIVATION);
        ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-Extent(n), 0.5f, 0.0f)));
        world.addCollisionObject(&ghost, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        extent = Extent(n);
    }
    ~RawScene() {
        world.removeCollisionObject(&ghost);
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&floor);
    }
    void Step() {
        btTransform pose = ghost.getWorldTransform();
        if (pose.getOrigin().x() > extent) velocity = -kTriggerSpeed;
        if (pose.getOrigin().x() < -extent) velocity = kTriggerSpeed;
        pose.setOrigin(pose.getOrigin() + btVector3(velocity * kStep, 0.0f, 0.0f));
        ghost.setWorldTransform(pose);
        world.stepSimulation(kStep, 0);
        if (poses == Poses::ReadAfterStep) ReadPoses();
        overlaps = CountOverlaps();
    }
    // What a game without motion states does after the step: each awake body's position and rotation.
    void ReadPoses() {
        read.resize(bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const btRigidBody& body = *bodies[i];
            if (!body.isActive()) continue;
            const btTransform& pose = body.getWorldTransform();
            read[i] = {pose.getOrigin(), pose.getRotation()};
        }
    }
    int CountOverlaps() {
        int count = 0;
        for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost.getOverlappingObject(i);
            btBroadphasePair* pair =
                world.getPairCache()->findPair(ghost.getBroadphaseHandle(), other->getBroadphaseHandle());
            if (!pair || !pair->m_algorithm) continue;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            if (Touches(manifolds)) ++count;
        }
        return count;
    }
    static bool Touches(const btManifoldArray& list) {
        for (int m = 0; m < list.size(); ++m) {
            for (int p = 0; p < list[m]->getNumContacts(); ++p) {
                if (list[m]->getContactPoint(p).getDistance() <= 0.0f) return true;
            }
        }
        return false;
    }
    // Out of the world and back with the other kind, as raw Bullet wants a change of kind done.
    void SwitchKind(btRigidBody& body) {
        world.removeRigidBody(&body);
        const bool kinematic = !body.isKinematicObject();
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (!kinematic) boxShape.calculateLocalInertia(1.0f, inertia);
        body.setMassProps(kinematic ? 0.0f : 1.0f, inertia);
        body.setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
        body.updateInertiaTensor();
        world.addRigidBody(&body);
        body.activate(true);
    }
    bool AllAsleep() const {
        for (const auto& body : bodies) {
            if (body->getActivationState() != ISLAND_SLEEPING) return false;
        }
        return true;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{1.5f};
    std::unique_ptr<btBoxShape> floorShape;
    btCollisionObject floor;
    btGhostObject ghost;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btManifoldArray manifolds;
    Poses poses;
    struct Pose {
        btVector3 position;
        btQuaternion rotation;
    };
    std::vector<Pose> read;
    float velocity = kTriggerSpeed;
    float extent = 0.0f;
    int overlaps = 0;
};

// Warm-up: awake scenes settle for a second; sleeping scenes step until every box sleeps.
template <class Scene>
bool Prepare(Scene& scene, bool awake) {
    const int limit = awake ? 50 : 3000;
    for (int i = 0; i < limit; ++i) {
        scene.Step();
        if (!awake && i > 100 && i % 25 == 0 && scene.AllAsleep()) return true;
    }
    return awake;
}

void BM_EngineStep(benchmark::State& state) {
    const bool awake = state.range(1) != 0;
    EngineScene scene(static_cast<int>(state.range(0)), awake);
    if (!Prepare(scene, awake)) state.SkipWithError("the boxes did not fall asleep");
    for (auto _ : state) scene.Step();
}

void BM_RawBulletStep(benchmark::State& state) {
    const bool awake = state.range(1) != 0;
    RawScene scene(static_cast<int>(state.range(0)), awake);
    if (!Prepare(scene, awake)) state.SkipWithError("the boxes did not fall asleep");
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.overlaps);
}

void BM_RawBulletStepPosesRead(benchmark::State& state) {
    const bool awake = state.range(1) != 0;
    RawScene scene(static_cast<int>(state.range(0)), awake, RawScene::Poses::ReadAfterStep);
    if (!Prepare(scene, awake)) state.SkipWithError("the boxes did not fall asleep");
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.overlaps);
    benchmark::DoNotOptimize(scene.read.data());
}

void BM_EngineFrame(benchmark::State& state) {
    const bool awake = state.range(1) != 0;
    EngineScene scene(static_cast<int>(state.range(0)), awake);
    if (!Prepare(scene, awake)) state.SkipWithError("the boxes did not fall asleep");
    for (auto _ : state) {
        scene.Turn();
        scene.engine.Frame(kStep);
    }
}

void BM_EngineKindSwitch(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)), true);
    Prepare(scene, true);
    hole::Rigidbody* body = scene.bodies[scene.bodies.size() / 2];
    for (auto _ : state) {
        body->SetIsKinematic(true);
        body->SetIsKinematic(false);
    }
}

void BM_RawBulletKindSwitch(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)), true);
    Prepare(scene, true);
    btRigidBody& body = *scene.bodies[scene.bodies.size() / 2];
    for (auto _ : state) {
        scene.SwitchKind(body);
        scene.SwitchKind(body);
    }
}

// Arguments: N, awake (1) or asleep (0).
void Sizes(benchmark::internal::Benchmark* b) {
    for (int awake : {1, 0}) {
        for (int n : {500, 2000, 5000}) b->Args({n, awake});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_EngineStep)->Apply(Sizes);
BENCHMARK(BM_RawBulletStep)->Apply(Sizes);
BENCHMARK(BM_RawBulletStepPosesRead)->Apply(Sizes);
BENCHMARK(BM_EngineFrame)->Apply(Sizes);
BENCHMARK(BM_EngineKindSwitch)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletKindSwitch)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

HOLE_BENCHMARK_MAIN()
