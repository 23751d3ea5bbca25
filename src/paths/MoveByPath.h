#pragma once
// MoveByPath: carries a rigid-body object along a path of the shared path model. Every physics step
// it turns the object towards the next target and moves it there at `Speed`, writing the position
// directly (the body is kinematic). At the end it turns back (or, on a looped path, heads for the
// start), and it can destroy its object on arrival. The hole makes it sink (StopMoving); trains use
// the per-step notification `Callback` to space their cars.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class Rigidbody;
}  // namespace hole

class MovePathEditor;

class MoveByPath : public hole::Component {
public:
    // The per-physics-step notification (handlers take nothing, run in the order added).
    using MoveCallback = hole::Event<>;

    // --- stored with the scene ---------------------------------------------------------------------
    int _currentIndex = 0;  // the segment being travelled
    bool Side = false;      // true: forward
    float Speed = 0.0f;     // world units per second
    bool IsStopped = false;
    bool NeedCallback = false;  // while set, Callback is invoked every physics step

    MoveCallback Callback;

    // --- the following as values: what one physics step does, for the follower and for forecasts
    // Where the follower is and where it heads.
    struct Motion {
        hole::Vector3 position;
        int index = 0;      // _currentIndex
        bool side = false;  // Side
    };
    // What one step did besides moving.
    struct Stride {
        hole::Vector3 lookAt;     // the point the object turns to face
        bool arrived = false;     // it stands on a point now (no velocity)
        bool reachedEnd = false;  // that point ended the path (not looped: _deathOnComplite destroys)
    };
    // One physics step of length dt along `path` (at least one point) at `speed`: writes the new
    // position, index and side into `motion`.
    static Stride Step(const MovePathEditor& path, float speed, float dt, Motion& motion);
    // The follower's motion now and whether its physics step moves it at all.
    Motion MotionNow() const;
    bool Moves() const;

    // --- engine hooks ------------------------------------------------------------------------------
    // Creation: the path on the same object (unless SetPath came first) and the body.
    void Awake() override;
    // The following step.
    void FixedUpdate() override;

    // --- control -----------------------------------------------------------------------------------
    // Follows `movePath` from here on; position, index and direction are kept.
    void SetPath(MovePathEditor* movePath);
    // Destroy the object when it reaches the end of a path that is not looped.
    void SetDeathOnComplitePath() { _deathOnComplite = true; }
    void PauseMoving() { IsStopped = true; }
    // Kinematic, no gravity, moving.
    void StartMoving();
    // Sinks into the hole: tweens to the hole's x and z over 0.6 s and 5 units below it over 1.5 s.
    void StopMoving();
    // Called on entry into and stay in the hole's volume; has no effect.
    void ForceToHole(hole::Vector3 /*holePos*/) {}

    MovePathEditor* Path() const { return _movePath.get(); }
    // Whether the object is destroyed at the end of a path that is not looped.
    bool DiesAtPathEnd() const { return _deathOnComplite; }

    static void Reflect(hole::TypeBuilder<MoveByPath>& t);

private:
    hole::Ref<MovePathEditor> _movePath;
    hole::Ref<hole::Rigidbody> _body;
    bool _dontUpdatePath = false;
    bool _deathOnComplite = false;
};
