/*
 * Gives a scene object motion through a Bullet body. OnEnable registers with the world and
 * receives entry_; OnDisable or the destructor gives it back. While a non-kinematic body is
 * registered, Bullet owns its velocities; for a kinematic or unregistered one the fields here hold
 * them. Setters store their value first and push it to Bullet only when entry_ is set, so settings
 * can be made without a world and ApplySettings can write them together later. Kinematic motion is
 * only recorded here, and UpdateMover tells the world whether there is some to carry out.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"

namespace hole {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Bullet scales velocity by (1 − b)^dt each step; drag d means a factor of 1 / (1 + d·dt).
float BulletDamping(float drag) {
    // Written as a negated test so that NaN also ends here, as no damping.
    if (!(drag > 0.0f)) return 0.0f;
    const double dt = std::max(1e-4, static_cast<double>(Time::fixedDeltaTime()));
    // Solves (1 − b)^dt = 1 / (1 + d·dt) for b. With drag 1 and dt 0.02, b = 1 − 1.02^−50, about
    // 0.63, and one step then scales the velocity by 1 / 1.02. The floor on dt keeps the exponent
    // finite.
    const double b = 1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
    return static_cast<float>(std::clamp(b, 0.0, 1.0));
}

// A frozen axis gives 0 and a free one 1: freezing only y yields (1, 0, 1), ready to multiply into
// a velocity.
btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return {HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f};
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_ && entry_) world_->UnregisterBody(*this);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_);
}

void Rigidbody::OnEnable() {
    Engine* engine = Engine::TryGet();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    // Without an engine or a world the component stays unregistered and works from its fields. An
    // existing entry is kept, so a repeated call does not register twice.
    if (!world || entry_) return;
    world_ = world;
    entry_ = world->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_ && entry_) {
        // Keep the motion so that switching the body back on carries on from here.
        if (!isKinematic_) {
            // Must be read before UnregisterBody gives up the entry. A kinematic body skips this
            // because its fields already hold its motion, while ApplySettings zeroes Bullet's
            // copy.
            velocity_ = FromBt(entry_->body->getLinearVelocity());
            angularVelocity_ = FromBt(entry_->body->getAngularVelocity());
        }
        world_->UnregisterBody(*this);
    }
    entry_ = nullptr;
    world_ = nullptr;
}

// --- settings -----------------------------------------------------------------------------------

void Rigidbody::ApplySettings() {
    if (!entry_) return;
    btRigidBody& body = *entry_->body;
    // The kinematic flag is cleared first and set again only if wanted, so a body that has turned
    // dynamic loses it.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (isKinematic_) {
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // A zero mass marks the body static; a kinematic body must stay among the moving ones so that
        // Bullet derives its velocity from its motion and lets it sleep.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        btVector3 inertia(mass_, mass_, mass_);  // a body without volumes: a unit inertia per mass
        // The inertia depends on the shape, so the volumes must be in place before this runs.
        if (!entry_->solids.empty()) body.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        body.setMassProps(mass_, inertia);
    }
    body.updateInertiaTensor();
    // Gravity is set per body: Bullet copies the world's gravity in when the body is added.
    body.setFlags(useGravity_ ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                              : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // Comes after setMassProps because Bullet turns the acceleration into a force using the body's
    // current mass.
    body.setGravity(useGravity_ && world_ ? ToBt(world_->gravity()) : btVector3(0.0f, 0.0f, 0.0f));
    body.setSleepingThresholds(sleepThreshold_, sleepThreshold_ * 1.25f);
    ApplyFactors();
    ApplyDamping();
    ApplyContinuous();
    UpdateMover();
}

void Rigidbody::ApplyFactors() {
    if (!entry_) return;
    btRigidBody& body = *entry_->body;
    using C = RigidbodyConstraints;
    const btVector3 linear =
        AxisFactors(constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular =
        AxisFactors(constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors only scale what is applied from now on; a frozen axis also stops at once.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    // Bullet's velocity setters do not apply the factors themselves, hence the product.
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    // setMassProps folds the factor into the inverse mass; refresh it.
    if (!isKinematic_) body.setMassProps(mass_, body.getLocalInertia());
    body.updateInertiaTensor();
}

void Rigidbody::ApplyDamping() {
    // The conversion uses the step length at the time of this call, so a change of the step takes
    // effect once damping is applied again.
    if (entry_) entry_->body->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::ApplyContinuous() {
    if (!entry_) return;
    btRigidBody& body = *entry_->body;
    // A motion threshold of zero switches Bullet's continuous test off. A body without solid
    // volumes has no extent to fit a sphere into, so it is treated as discrete.
    if (collisionDetectionMode_ == CollisionDetectionMode::Discrete || entry_->solids.empty()) {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Sweep a sphere that fits inside the shape once the body moves more than half of it per step.
    btVector3 low, high;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    // The thinnest half extent limits the sphere. Bounds of 1 × 1 × 0.2 give 0.1, so sweeping
    // starts above 0.05 of motion per step, with a radius of 0.05 in speculative mode and 0.09 in
    // the other continuous modes. The floor keeps a flat shape from reaching zero, which would
    // turn the test off.
    const float inner = std::max(0.001f, static_cast<float>(half[half.minAxis()]));
    const float share =
        collisionDetectionMode_ == CollisionDetectionMode::ContinuousSpeculative ? 0.5f : 0.9f;
    body.setCcdMotionThreshold(inner * 0.5f);
    body.setCcdSweptSphereRadius(inner * share);
}

// Call after any change to the kinematic flag, the stored velocities or the move targets; it also
// takes a body off the list once nothing is left to move it.
void Rigidbody::UpdateMover() {
    if (!world_ || !entry_) return;
    const bool moves = isKinematic_ && (velocity_ != Vector3::Zero() || angularVelocity_ != Vector3::Zero() ||
                                        entry_->hasMovePosition || entry_->hasMoveRotation);
    world_->SetKinematicMover(*entry_, moves);
}

void Rigidbody::SetMass(float mass) {
    // Zero and negative masses become 1e-7, because Bullet reads a mass of zero as a static body.
    // NaN and infinity become 1.
    mass_ = std::isfinite(mass) ? std::max(mass, 1e-7f) : 1.0f;
    // For a kinematic body the mass is only stored; ApplySettings uses it once the body is
    // dynamic.
    if (entry_ && !isKinematic_) {
        btVector3 inertia(mass_, mass_, mass_);
        if (!entry_->solids.empty()) entry_->body->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        entry_->body->setMassProps(mass_, inertia);
        entry_->body->updateInertiaTensor();
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    // The motion carries over: a body let go keeps the velocity it was moved with.
    const Vector3 linear = velocity();
    const Vector3 angular = angularVelocity();
    isKinematic_ = kinematic;
    velocity_ = linear;
    angularVelocity_ = angular;
    if (!entry_) return;
    world_->BodyChanged(*entry_);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (!entry_) return;
    btRigidBody& body = *entry_->body;
    body.setFlags(use ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                      : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(use ? ToBt(world_->gravity()) : btVector3(0.0f, 0.0f, 0.0f));
    // A sleeping body would otherwise hang in place after its gravity is switched on.
    body.activate();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    ApplyDamping();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyFactors();
    // A sleeping body would not react to an axis that has just been freed.
    if (entry_) entry_->body->activate();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    ApplyContinuous();
}

void Rigidbody::SetSleepThreshold(float speed) {
    // The fallback of 0.8 gives thresholds of 0.8 linear and 1.0 angular, which are Bullet's own
    // defaults.
    sleepThreshold_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.8f;
    if (entry_) entry_->body->setSleepingThresholds(sleepThreshold_, sleepThreshold_ * 1.25f);
}

// --- motion -------------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
    if (entry_ && !isKinematic_) return FromBt(entry_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // Stored in every case: kinematic bodies move by this field, and an unregistered one returns
    // it from velocity().
    velocity_ = velocity;
    if (entry_ && !isKinematic_) {
        // The factor keeps frozen axes still: with x frozen, (3, 0, 2) is set as (0, 0, 2).
        entry_->body->setLinearVelocity(ToBt(velocity) * entry_->body->getLinearFactor());
        entry_->body->activate();
    }
    UpdateMover();
}

Vector3 Rigidbody::angularVelocity() const {
    if (entry_ && !isKinematic_) return FromBt(entry_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    angularVelocity_ = velocity;
    if (entry_ && !isKinematic_) {
        entry_->body->setAngularVelocity(ToBt(velocity) * entry_->body->getAngularFactor());
        entry_->body->activate();
    }
    UpdateMover();
}

Vector3 Rigidbody::position() const {
    // Reads Bullet's pose, not the transform's. A kinematic target given to MovePosition does not
    // show here until the body has actually been moved.
    if (entry_) return FromBt(entry_->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (entry_) return FromBt(entry_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: mass 2 and
            // acceleration 5 give force 10, and 10 / 2 is 5 again.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses both mass and factors, so the factor is
            // applied by hand.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    body.activate();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    // Bullet expects the point as an offset from the centre of mass, in world axes.
    const btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the linear change equal f whatever the mass; the spin still
            // depends on the inertia.
            body.applyImpulse(f * mass_, arm);
            break;
    }
    body.activate();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        // Mass-free modes change the angular velocity directly (an acceleration over one step).
        case ForceMode::Acceleration:
            // The inertia plays no part: 10 rad/s² over a step of 0.02 s adds 0.2 rad/s about each
            // free axis.
            body.setAngularVelocity(body.getAngularVelocity() +
                                    t * body.getAngularFactor() * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate();
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!entry_) {
        transform().SetPosition(position);
        return;
    }
    if (isKinematic_) {
        // Position and rotation targets have separate flags, so either can be given without the
        // other. UpdateMover must follow, or a body at rest would not be on the mover list.
        entry_->hasMovePosition = true;
        entry_->movePosition = ToBt(position);
        UpdateMover();
        return;
    }
    // A dynamic body jumps at once instead of travelling; its current rotation is passed along so
    // that only the position changes.
    world_->TeleportBody(*entry_, position, rotation());
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!entry_) {
        transform().SetRotation(rotation);
        return;
    }
    if (isKinematic_) {
        entry_->hasMoveRotation = true;
        entry_->moveRotation = ToBt(rotation.Normalized());
        UpdateMover();
        return;
    }
    world_->TeleportBody(*entry_, position(), rotation.Normalized());
}

// --- sleep --------------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
    // A body that merely wants to deactivate still counts as awake.
    return entry_ && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // Forced, because a plain activate() ignores static and kinematic bodies.
    if (entry_) entry_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (entry_ && !isKinematic_) entry_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace hole
