#pragma once
// A rigid body: puts its object (and the solid volumes on it and under it) under the physics
// simulation.
//
// A dynamic body falls under gravity, is pushed by contacts, joints and forces, and writes its pose
// to its transform after every physics step in which it moved. A kinematic body is moved only by
// code: it follows its transform, MovePosition/MoveRotation, and the velocity code gives it (it moves
// by velocity × dt every step); it pushes dynamic bodies but nothing pushes it. Poses written to the
// transform by code reach the simulation before the next step. With no physics world in the engine
// the component keeps its settings and does nothing.

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsTypes.h"

namespace hole {

class PhysicsWorld;
template <class T>
class TypeBuilder;

namespace physics_detail {
struct BodyEntry;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // --- settings (stored with the scene) -------------------------------------------------------
    float mass() const { return mass_; }
    // Clamped to at least 1e-7.
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular drag per second (0: none); the velocity shrinks by 1 / (1 + drag·dt) a step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints constraints() const { return constraints_; }
    // Freezes the flagged world axes; None removes every freeze at once.
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Speed (units per second) under which a body may fall asleep; 0 keeps it awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float speed);

    // --- motion ---------------------------------------------------------------------------------
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // The body's pose in the simulation (the transform's when not simulated).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque about world axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies reach this pose at the end of the next step, pushing what is in the way;
    // dynamic bodies are placed there at once.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // --- sleep ----------------------------------------------------------------------------------
    // A sleeping body costs nothing until something touches it, or code moves or wakes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    static void Reflect(TypeBuilder<Rigidbody>& t);

    // --- used by the physics world --------------------------------------------------------------
    // Puts every setting onto the Bullet body (after creation or a change of kind).
    void ApplySettings();
    physics_detail::BodyEntry* entry() const { return entry_; }
    void Detached() {
        entry_ = nullptr;
        world_ = nullptr;
    }
    // The stored velocity of a kinematic body (Bullet derives its own from the motion).
    Vector3 kinematicVelocity() const { return velocity_; }
    Vector3 kinematicAngularVelocity() const { return angularVelocity_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyFactors();
    void ApplyDamping();
    void ApplyContinuous();
    void UpdateMover();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    float sleepThreshold_ = 0.8f;
    // The velocities while there is no Bullet body, and always for kinematic bodies.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace hole
