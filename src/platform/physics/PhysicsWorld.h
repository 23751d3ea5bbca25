#pragma once
// The physics world: a Bullet dynamics world driven by the engine's physics steps.
//
//   engine.AddSystem(std::make_unique<PhysicsWorld>());   // before objects with physics are made
//
// Each step (after every FixedUpdate hook): poses and settings changed by code reach Bullet (only
// what changed: the world keeps a dirty list fed by transform notifications, so sleeping bodies cost
// nothing), kinematic bodies move by their velocity or MovePosition target, Bullet steps once, the
// bodies that moved write their poses to their transforms, and then the step's trigger and collision
// events are delivered, never in the middle of Bullet's solve. Event order is deterministic: volumes
// switched off since the last delivery give their exits first; then trigger pairs in the creation
// order of their volumes (exit, enter or stay, one per pair); then collision enters, likewise;
// then exits of volumes switched off by the handlers. A trigger pair reports enter on the step it
// begins, stay on every later step while it lasts and exit on the step it ends. A trigger needs a
// moving party: a pair of a trigger and a volume that are both static (no body, never moved) is not
// reported. The layer collision matrix (PhysicsLayers) filters contacts and trigger events alike;
// a body's layer is the layer of the body's object, a trigger's or static volume's its own object's.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsTypes.h"

namespace hole {

class Collider;
class FixedJoint;
class Rigidbody;

namespace physics_detail {
struct BodyEntry;
struct JointEntry;
struct VolumeEntry;
}  // namespace physics_detail

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but 2 ("Ignore Raycast").
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings -------------------------------------------------------------------------------
    Vector3 gravity() const { return gravity_; }
    // Applies to every body that uses gravity.
    void SetGravity(Vector3 gravity);
    // Whether queries with QueryTriggerInteraction::UseGlobal report trigger volumes (default true).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // --- queries --------------------------------------------------------------------------------
    // The closest volume along the ray within maxDistance on the masked layers. Changes made by code
    // since the last step are applied first.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every volume along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Pushes every pending change of poses and volumes to Bullet now (steps and queries do it).
    void SyncTransforms();

    // --- counts (tests, benchmarks, the debug panel) --------------------------------------------
    int bodyCount() const;
    int volumeCount() const;

    // --- engine hooks ---------------------------------------------------------------------------
    void Simulate(float step) override;
    void ObjectRemoved(SceneObject& object) override;
    void SceneUnloading(Scene& scene) override;

    // --- used by the physics components ---------------------------------------------------------
    physics_detail::VolumeEntry* RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);
    // A setting of the volume changed: shape and attachment are redone before the next step.
    void ColliderChanged(physics_detail::VolumeEntry& volume);
    Rigidbody* AttachedBody(const physics_detail::VolumeEntry& volume) const;
    // Delivers the exits still owed for a volume that is about to be freed.
    void DeliverExitsOf(Collider& collider);

    physics_detail::BodyEntry* RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);
    // The kind of body changed (kinematic or not): it is rebuilt before the next step.
    void BodyChanged(physics_detail::BodyEntry& body);
    // Kinematic bodies that move by themselves each step (velocity or a Move target).
    void SetKinematicMover(physics_detail::BodyEntry& body, bool moves);
    void TeleportBody(physics_detail::BodyEntry& body, Vector3 position, Quaternion rotation);

    physics_detail::JointEntry* RegisterJoint(FixedJoint& joint);
    void UnregisterJoint(FixedJoint& joint);
    void JointChanged(physics_detail::JointEntry& joint);

    struct Impl;

private:
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hole
