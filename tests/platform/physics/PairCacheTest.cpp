// The pair cache that knows each proxy's pairs must leave Bullet's world exactly as Bullet's own
// cache does: the same pairs in the same order, the same contacts in the same order and the same
// poses bit for bit, while objects are taken out and put back (a body changing kind) and destroyed.

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/PairCache.h"

namespace hole::physics_detail {
namespace {

// A pile of boxes falling on a floor through a sweeping trigger, in a world with the given cache.
struct Pile {
    // The broadphase uses the cache it is given but does not delete it, so the cache must outlive
    // the pile. The test declares both caches before the piles for that reason.
    explicit Pile(btOverlappingPairCache* cache) : broadphase(cache) {
        // Bullet fills a ghost object's overlap list through this callback. It has to be set
        // before the ghost is added, or the list would stay empty and comparing it would prove
        // nothing.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        floor.setCollisionShape(&floorShape);
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ghost.setCollisionShape(&sphereShape);
        // The ghost reports overlaps but pushes nothing, and it is moved by hand in Step.
        ghost.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-4.0f, 0.5f, 0.0f)));
        world.addCollisionObject(&ghost, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        for (int i = 0; i < 40; ++i) AddBox(i);
    }
    // The bodies are declared last and so are destroyed first. Taking the objects out here, while
    // the dispatcher and the cache still exist, keeps the world from holding pointers to freed
    // bodies.
    ~Pile() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&ghost);
        world.removeCollisionObject(&floor);
    }
    void AddBox(int i) {
        // Place follows from i alone, so both piles start alike: four columns, two rows and layers
        // of eight. For i = 13 this gives x = -0.6, y = 1.65 and z = 1.0. Columns are 0.9 apart
        // and boxes 1 wide, so neighbours touch from the start and make many pairs.
        const btVector3 at(static_cast<float>(i % 4) * 0.9f - 1.5f, 0.6f + static_cast<float>(i / 8) * 1.05f,
                           static_cast<float>((i / 4) % 2) * 0.9f + static_cast<float>(i % 3) * 0.1f);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f * i), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // Out of the world and back with the other kind, as a body that changes kind is rebuilt.
    void SwitchKind(btRigidBody& body) {
        world.removeRigidBody(&body);
        const bool kinematic = !body.isKinematicObject();
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (!kinematic) boxShape.calculateLocalInertia(1.0f, inertia);
        // A body moved by hand has mass 0 and no inertia; a dynamic one gets its inertia worked
        // out again from the shape.
        body.setMassProps(kinematic ? 0.0f : 1.0f, inertia);
        body.setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
        // Bullet picks the collision group from the body's flags when it is added, so the flags
        // must be set before this call and the body must be out of the world while they change.
        world.addRigidBody(&body);
        // Forces the body awake; one that had fallen asleep would otherwise stay still after
        // becoming dynamic.
        body.activate(true);
    }
    // Edits come first, then one simulation step. The choices depend only on k and the number of
    // bodies, so calling this with the same k on two piles applies the same edits to both.
    void Step(int k) {
        btTransform pose = ghost.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + btVector3(0.08f, 0.0f, 0.0f));
        ghost.setWorldTransform(pose);
        // Every third step one body changes kind. With 40 bodies, k = 3 picks index 21.
        if (k % 3 == 0) SwitchKind(*bodies[static_cast<std::size_t>(k * 7) % bodies.size()]);
        if (k % 10 == 5) {
            auto gone = bodies.begin() + (k * 3) % static_cast<int>(bodies.size());
            // Every tenth step, starting at 5, a body is replaced: k = 15 takes index 45 % 40 = 5.
            // It leaves the world before the erase frees it, and the new box goes to the end of
            // the list, so the count stays at 40.
            world.removeRigidBody(gone->get());
            bodies.erase(gone);
            AddBox(k);
        }
        // With 0 substeps Bullet advances by exactly the given time in one step, with no time
        // carried over to the next call.
        world.stepSimulation(0.02f, 0);
    }

    btDefaultCollisionConfiguration configuration;
    // The world and its helpers keep pointers to the members above them, so the order of
    // declaration matters.
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floorShape{btVector3(10.0f, 0.5f, 10.0f)};
    btSphereShape sphereShape{1.5f};
    btCollisionObject floor;
    btPairCachingGhostObject ghost;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

using UidPairs = std::vector<std::pair<int, int>>;

// Lists the pairs in the cache's own array order, unsorted, because that order is part of what is
// compared. Ids are used because proxies of two worlds have different addresses.
UidPairs PairsOf(Pile& pile) {
    UidPairs out;
    const btBroadphasePairArray& pairs = pile.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return out;
}

UidPairs ContactsOf(Pile& pile) {
    UidPairs out;
    for (int i = 0; i < pile.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = pile.dispatcher.getManifoldByIndexInternal(i);
        // Packs the first body's id and the number of contact points into one number: id 12 with 4
        // points gives 1204. A Bullet manifold holds at most 4 points, so the count cannot spill
        // into the id.
        out.emplace_back(m->getBody0()->getBroadphaseHandle()->m_uniqueId * 100 + m->getNumContacts(),
                         m->getBody1()->getBroadphaseHandle()->m_uniqueId);
    }
    return out;
}

std::vector<int> GhostOverlapsOf(Pile& pile) {
    std::vector<int> out;
    for (int i = 0; i < pile.ghost.getNumOverlappingObjects(); ++i)
        out.push_back(pile.ghost.getOverlappingObject(i)->getBroadphaseHandle()->m_uniqueId);
    return out;
}

TEST(PairCacheOrder, MatchesBulletsOwnCachePairForPairWhileObjectsComeAndGo) {
    btHashedOverlappingPairCache bulletsCache;
    PairCache ourCache;
    Pile reference(&bulletsCache);
    Pile tested(&ourCache);
    int most = 0;
    for (int k = 0; k < 240; ++k) {
        reference.Step(k);
        tested.Step(k);
        // The asserts stop at the first step that differs, as one difference in order would cause
        // others in the steps after it.
        ASSERT_EQ(PairsOf(reference), PairsOf(tested)) << "step " << k;
        ASSERT_EQ(ContactsOf(reference), ContactsOf(tested)) << "step " << k;
        ASSERT_EQ(GhostOverlapsOf(reference), GhostOverlapsOf(tested)) << "step " << k;
        ASSERT_EQ(reference.bodies.size(), tested.bodies.size());
        for (std::size_t i = 0; i < reference.bodies.size(); ++i) {
            const btTransform& a = reference.bodies[i]->getWorldTransform();
            const btTransform& b = tested.bodies[i]->getWorldTransform();
            // Compares bytes, not values within a tolerance: the solver's result depends on the
            // order it handles contacts in, so even a last-bit difference points to a changed
            // order.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof(btTransform)), 0) << "step " << k << " body " << i;
        }
        // Keeps the largest number of pairs seen, so the check after the loop can show that the
        // caches were compared under a real load.
        most = std::max(most, ourCache.getNumOverlappingPairs());
    }
    // The pile is dense enough for the order of removals to matter.
    EXPECT_GT(most, 60);
}

}  // namespace
}  // namespace hole::physics_detail
