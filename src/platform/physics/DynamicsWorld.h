#pragma once
// Internal to the physics module: Bullet's discrete dynamics world, less the work it does on bodies
// that sleep.
//
// Before each step Bullet damps the velocity of every dynamic body and predicts where it will be,
// awake or asleep (a damping costs two powf). A body that sleeps with no velocity holds still: its
// damped velocity is its velocity, and its predicted pose is never read before it wakes, when the
// step that wakes it (or the next one, after a wake by code) writes it again. So such a body is
// passed over and a level's frame grows less with the blocks that lie still; every other body is
// handled exactly as Bullet handles it, in the same order. (Bullet's other loops over all bodies cost
// a few instructions per sleeping body, less than a test to skip it would.)
//
// At the end of the step Bullet hands each awake dynamic body's pose to its motion state, after
// working out an interpolated pose and calling through a virtual function per body. The engine wants
// the body's own pose, so the world has no motion states: the same walk, in Bullet's body order, hands
// each such body straight to the world's pose sink.

#include <btBulletDynamicsCommon.h>

namespace hole::physics_detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Called with every awake dynamic body at the end of each step, in Bullet's body order.
    using PoseSink = void (*)(btRigidBody& body, void* context);
    void SetPoseSink(PoseSink sink, void* context) {
        poseSink_ = sink;
        poseContext_ = context;
    }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void synchronizeMotionStates() override;

private:
    PoseSink poseSink_ = nullptr;
    void* poseContext_ = nullptr;
};

}  // namespace hole::physics_detail
