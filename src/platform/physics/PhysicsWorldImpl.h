#pragma once
// Internal to the physics module: the state behind PhysicsWorld (Bullet's objects, the entries of
// bodies, volumes and joints, the dirty lists and the event bookkeeping).

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PairCache.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeCache.h"

namespace hole {

class Transform;

namespace physics_detail {

// Filters pairs by the layer matrix and the trigger rules before Bullet computes or solves them.
class LayerDispatcher : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorld::Impl& impl_;
};

// One side of an event: the volume and the body object that hears its events too.
struct EventSide {
    Ref<Collider> collider;
    Ref<SceneObject> bodyObject;  // set when the volume's body lives on another object
};

struct TriggerPair {
    EventSide a, b;
    bool entered = false;  // its enter was delivered: it owes an exit
};

struct StartedContact {
    const btPersistentManifold* manifold;
    btVector3 velocity0, velocity1;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodyEntry = physics_detail::BodyEntry;
    using VolumeEntry = physics_detail::VolumeEntry;
    using JointEntry = physics_detail::JointEntry;
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    struct Tracked {
        BodyEntry* body = nullptr;
        std::vector<VolumeEntry*> volumes;
    };

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    const PhysicsLayers& layers = PhysicsLayers::Project();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<physics_detail::LayerDispatcher> dispatcher;
    std::unique_ptr<physics_detail::PairCache> pairCache;  // outlives the broadphase that uses it
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btGhostPairCallback> ghostPairs;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // --- entries ----------------------------------------------------------------------------------
    physics_detail::RigidBodyStore bodyStore;  // outlives every body entry below
    std::unordered_map<const BodyEntry*, std::unique_ptr<BodyEntry>> bodies;
    std::unordered_map<const VolumeEntry*, std::unique_ptr<VolumeEntry>> volumes;
    std::unordered_map<const JointEntry*, std::unique_ptr<JointEntry>> joints;
    std::unordered_map<const SceneObject*, Tracked> tracked;
    std::vector<VolumeEntry*> sensors;
    std::vector<BodyEntry*> movers;
    // Entries unregistered since the last flush: Bullet may still read their shapes until then.
    std::vector<std::unique_ptr<BodyEntry>> deadBodies;
    std::vector<std::unique_ptr<VolumeEntry>> deadVolumes;
    std::vector<std::unique_ptr<JointEntry>> deadJoints;
    std::vector<physics_detail::BuiltShape> deadShapes;
    physics_detail::ShapeCache shapeCache;
    std::unique_ptr<btCompoundShape> emptyShape;  // the shape of a body without volumes
    std::uint64_t flushMark = 0;
    std::uint64_t nextBodySerial = 1;

    // --- dirty lists ------------------------------------------------------------------------------
    std::unordered_set<Transform*> dirtyTransforms;
    bool writingPoses = false;  // our own writes to transforms are not changes to push back
    std::vector<VolumeEntry*> pendingVolumes;
    std::vector<BodyEntry*> pendingBodies;
    std::vector<JointEntry*> pendingJoints;

    // --- events -----------------------------------------------------------------------------------
    std::map<PairKey, physics_detail::TriggerPair> triggerPairs;
    std::vector<physics_detail::TriggerPair> pendingExits;
    std::vector<physics_detail::StartedContact> startedContacts;

    // --- sync (PhysicsWorld.cpp) ------------------------------------------------------------------
    void Flush();
    void FreeDead();
    btTransform ShapePose(const VolumeEntry& v) const;
    void MarkSubtree(Transform& root, std::vector<BodyEntry*>& bodiesMoved, std::vector<VolumeEntry*>& moved);
    void CollectVolumesBelow(Transform& root, std::vector<VolumeEntry*>& found) const;
    BodyEntry* NearestBody(const SceneObject& object) const;
    void QueueVolume(VolumeEntry& v);
    void QueueBody(BodyEntry& b);
    void QueueJoint(JointEntry& j);
    void Detach(VolumeEntry& v);
    void Attach(VolumeEntry& v);
    bool RebuildShape(VolumeEntry& v);
    void PlaceOwnObject(VolumeEntry& v);
    void MakeSensorMoving(VolumeEntry& v);
    void RebuildBody(BodyEntry& b);
    void TeleportFromTransform(BodyEntry& b);
    void RebuildJoint(JointEntry& j);
    void ReleaseJointConstraint(JointEntry& j);
    void WritePose(BodyEntry& b);
    void FollowBody(BodyEntry& b);
    void MoveKinematic(BodyEntry& b, float step);

    // --- pair rules (PhysicsWorld.cpp) ------------------------------------------------------------
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool PairAllowedSlow(const btCollisionObject* a, const btCollisionObject* b) const;
    // The layer and trigger mark the filter reads from Bullet's object, taken from its entry.
    void RefreshPairInfo(btCollisionObject& object);
    void RefreshPairInfoOf(const SceneObject& owner);

    // --- events (PhysicsEvents.cpp) ---------------------------------------------------------------
    physics_detail::EventSide SideOf(const VolumeEntry& v) const;
    // The volume a contact point touches on a collision object (a compound's child by index).
    VolumeEntry* VolumeAt(const btCollisionObject* object, int childIndex) const;
    void ForgetPairsOf(const VolumeEntry& v);
    void DeliverStepEvents();
    void DeliverPendingExits();
    void DeliverExitsOf(const Collider& collider);
};

}  // namespace hole
