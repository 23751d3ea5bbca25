#include "platform/physics/DynamicsWorld.h"

#include <bit>
#include <cstdint>

namespace hole::physics_detail {

namespace {
// Asleep with no velocity (either zero: damping keeps the sign): damping leaves the body as it is and
// the prediction is not read. The zero test reads the bits, since this runs for every body in every
// step and must cost less than the work it saves.
bool HoldsStill(const btRigidBody& body) {
    if (body.getActivationState() != ISLAND_SLEEPING) return false;
    const btVector3& linear = body.getLinearVelocity();
    const btVector3& angular = body.getAngularVelocity();
    std::uint32_t bits = 0;
    for (int i = 0; i < 3; ++i)
        bits |= std::bit_cast<std::uint32_t>(linear[i]) | std::bit_cast<std::uint32_t>(angular[i]);
    return (bits & 0x7fffffffu) == 0;
}
}  // namespace

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet's own loop, with the bodies that hold still left out.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || HoldsStill(*body)) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::synchronizeMotionStates() {
    if (!poseSink_) return;
    // Bullet's loop over the awake bodies (kinematic ones are moved by their owners, not by Bullet).
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject()) poseSink_(*body, poseContext_);
    }
}

}  // namespace hole::physics_detail
