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

#include <btBulletDynamicsCommon.h>

namespace hole::physics_detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace hole::physics_detail
