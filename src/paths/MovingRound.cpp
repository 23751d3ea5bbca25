#include "paths/MovingRound.h"

#include "platform/render/Gizmos.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

using hole::Vector3;

void MovingRound::Start() {
    _rigidBody = GetComponent<hole::Rigidbody>();
}

void MovingRound::FixedUpdate() {
    if (isStopped) return;
    const Orbit orbit = Step(transform().position(), Pivvot, Speed);
    transform().SetPosition(orbit.position);
    transform().SetRotation(orbit.turn * transform().rotation());
}

MovingRound::Orbit MovingRound::Step(Vector3 position, Vector3 pivot, float degrees) {
    // Degrees per step on purpose: the orbit's rhythm is tied to the physics rate, not to seconds.
    const hole::Quaternion turn = hole::Quaternion::AngleAxis(degrees, Vector3(0.0f, -1.0f, 0.0f));
    return Orbit{pivot + turn * (position - pivot), turn};
}

void MovingRound::OnTriggerEnter(hole::Collider& other) {
    const hole::SceneObject& hitter = other.gameObject();
    if (hitter.layer() != kKnockLayer) return;
    isStopped = true;
    if (hole::Rigidbody* rb = _rigidBody.get()) {
        const Vector3 push =
            (hitter.transform().position() - transform().position()) * 3.0f + Vector3(0.0f, -2.0f, 0.0f);
        // Freed before the push: an impulse reaches the body at once, and axes still frozen would
        // swallow it.
        rb->SetConstraints(hole::RigidbodyConstraints::None);
        rb->AddForce(push, hole::ForceMode::Impulse);
    }
}

void MovingRound::OnDrawGizmosSelected() {
    hole::Gizmos::SetColor(hole::Color::Red());
    hole::Gizmos::DrawWireSphere(Pivvot, 0.1f);
}

void MovingRound::Reflect(hole::TypeBuilder<MovingRound>& t) {
    t.Field("Pivvot", &MovingRound::Pivvot);
}
