/*
 * Ties the component's enabled state to a joint entry in the physics world. OnEnable registers and
 * keeps the entry, and OnDisable gives it back and clears both pointers, so the destructor
 * unregisters only a joint that is still registered.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hole {

FixedJoint::FixedJoint() = default;

FixedJoint::~FixedJoint() {
    if (world_ && entry_) world_->UnregisterJoint(*this);
}

void FixedJoint::Reflect(TypeBuilder<FixedJoint>& t) {
    t.Field("connectedBody", &FixedJoint::connectedBody_);
}

void FixedJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    if (world_ && entry_) world_->JointChanged(*entry_);
}

bool FixedJoint::IsHolding() const {
    // Being registered is not enough: an entry can exist without a constraint.
    return entry_ && entry_->constraint != nullptr;
}

void FixedJoint::OnEnable() {
    Engine* engine = Engine::TryGet();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    // An existing entry means the joint is already registered, and a second registration would
    // lose the first pointer.
    if (!world || entry_) return;
    world_ = world;
    entry_ = world->RegisterJoint(*this);
}

void FixedJoint::OnDisable() {
    if (world_ && entry_) world_->UnregisterJoint(*this);
    entry_ = nullptr;
    world_ = nullptr;
}

}  // namespace hole
