#include "platform/physics/Collider.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"

namespace hole {
namespace {
std::uint64_t g_nextSerial = 1;
}

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
    // The engine disables a component before it frees it; this covers a world that outlived nothing.
    if (world_ && entry_) world_->UnregisterCollider(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return world_ && entry_ ? world_->AttachedBody(*entry_) : nullptr;
}

void Collider::ShapeChanged() {
    if (world_ && entry_) world_->ColliderChanged(*entry_);
}

void Collider::OnEnable() {
    Engine* engine = Engine::TryGet();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    if (!world || entry_) return;
    world_ = world;
    entry_ = world->RegisterCollider(*this);
}

void Collider::OnDisable() {
    if (world_ && entry_) world_->UnregisterCollider(*this);
    entry_ = nullptr;
}

void Collider::OnDestroy() {
    // Exits owed to the others must reach them while this volume still exists.
    if (world_) world_->DeliverExitsOf(*this);
    world_ = nullptr;
}

}  // namespace hole
