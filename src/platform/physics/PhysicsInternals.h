#pragma once
// Internal to the physics module: what the world keeps for each body, volume and joint, and the
// conversions between our math types and Bullet's. Game code never includes this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBodyStore.h"

namespace hole {

class Collider;
class FixedJoint;
class PhysicsWorld;
class Rigidbody;
class SceneObject;
class Transform;

namespace physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline Vector3 Abs(Vector3 v) {
    return {v.x < 0.0f ? -v.x : v.x, v.y < 0.0f ? -v.y : v.y, v.z < 0.0f ? -v.z : v.z};
}
// The world pose of a transform, without scale.
btTransform PoseOf(const Transform& transform);

// What a Bullet collision object's user pointer points at.
enum class EntryKind : int { Body, Volume };
struct EntryHead {
    explicit EntryHead(EntryKind k) : kind(k) {}
    EntryKind kind;
};

// A collision shape built from a volume's settings at some world scale.
struct BuiltShape {
    // Declared first so that it outlives the shape that reads it.
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangles the shape reads, if any
    // Boxes and spheres of the same dimensions share one shape (ShapeCache).
    std::shared_ptr<btCollisionShape> shape;
    bool concave = false;  // a triangle mesh: static or kinematic only
};

struct BodyEntry;

struct VolumeEntry : EntryHead {
    VolumeEntry() : EntryHead(EntryKind::Volume) {}
    // How the volume takes part: not at all (no usable shape), as a static object of its own, as a
    // trigger sensor of its own, or as a part of a body's shape.
    enum class Mode { None, Static, Sensor, Joined };

    Collider* collider = nullptr;  // nullptr once unregistered
    SceneObject* owner = nullptr;
    Ref<Collider> ref;
    std::uint64_t serial = 0;
    BuiltShape built;
    Vector3 builtScale;
    bool shapeDirty = true;
    bool attachDirty = true;
    bool queued = false;  // in the world's pending list
    Mode mode = Mode::None;
    BodyEntry* body = nullptr;                  // Joined: the body; Sensor: the body it moves with (or none)
    std::unique_ptr<btCollisionObject> object;  // Static and Sensor
    btTransform relative = btTransform::getIdentity();  // Joined: the shape's pose in the body
    bool moved = false;        // a sensor without a body that code has moved: tested like a moving one
    std::uint64_t mark = 0;    // the flush that last handled this volume
    std::uint64_t placed = 0;  // the flush that last attached it
};

struct JointEntry;

struct BodyEntry : EntryHead {
    BodyEntry() : EntryHead(EntryKind::Body) {}
    // What the write-back of an awake body reads in every step, side by side (a line or two).
    RigidBodyStore::Handle body;
    SceneObject* owner = nullptr;
    Rigidbody* component = nullptr;     // nullptr once unregistered
    std::vector<VolumeEntry*> sensors;  // trigger volumes that move with the body
    bool kinematic = false;             // the kind the Bullet body has now
    bool inWorld = false;

    Ref<Rigidbody> ref;
    std::uint64_t serial = 0;  // registration order
    std::unique_ptr<btCompoundShape> compound;
    std::vector<VolumeEntry*> solids;  // by creation order; compound child i is solids[i]
    bool shapeDirty = true;
    std::uint64_t mark = 0;   // the flush that last handled this body
    std::uint64_t built = 0;  // the flush that last rebuilt it
    bool queued = false;      // in the world's pending list
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    btVector3 movePosition;
    btQuaternion moveRotation;
};

struct JointEntry {
    FixedJoint* component = nullptr;
    SceneObject* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* bodyA = nullptr;
    BodyEntry* bodyB = nullptr;  // nullptr: fixed to the world
    bool dirty = true;
};

}  // namespace physics_detail
}  // namespace hole
