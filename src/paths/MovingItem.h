#pragma once
// MovingItem: a rigid-body obstacle (a moving cube or enemy) that travels back and forth along its
// own list of world points, driven through the body's velocity. It waits (isStopped) until the game
// starts or a trigger starts it; when the hole takes hold of it, it stops, falls under gravity and is
// pulled in, and the items that depend on it stop with it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class Rigidbody;
}  // namespace hole

class MovingItem : public hole::Component {
public:
    // --- the motion as values: what one physics step does, for the item and for forecasts -------
    // Where the item is and where it heads.
    struct Motion {
        hole::Vector3 position;
        int index = 0;      // CurrentMoveIndex
        bool side = false;  // Side
    };
    // What one step asks of the body.
    struct Stride {
        bool arrived = false;     // motion.position is the point reached: put the item there, no velocity
        bool reachedEnd = false;  // the point reached was the last one (DeathOnComlitePath destroys)
        hole::Vector3 velocity;   // when not arrived: the body's velocity; the physics moves the body
    };
    // One physics step of length dt along `points` (at least one) at `speed`; `wideArrival` is
    // DontUpdateSpeed's arrival within 0.15. Updates motion's index and side, and its position on
    // arrival only: between points the body moves, not the item.
    static Stride Step(const std::vector<hole::Vector3>& points, float speed, bool wideArrival, float dt,
                       Motion& motion);
    // The item's motion now and whether its physics step moves it at all.
    Motion MotionNow() const;
    bool Moves() const { return !TotalStatic && !isStopped && !MovePath.empty(); }

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> PointA;  // start markers: a random one of the two,
    hole::Ref<hole::SceneObject> PointB;  // or StartPoint when it is set
    hole::Ref<hole::SceneObject> StartPoint;
    std::vector<hole::Ref<MovingItem>> dependsOn;  // when one of these stops, this one stops too
    bool isStopped = true;    // while set the item does not move; the game start clears it
    bool isStoppable = true;  // when false StopMoving does nothing
    bool isLooped = true;     // stored only; the item always turns back at the ends
    float Speed = 0.0f;       // world units per second
    // Notified when the item stops; carries the StopMoving of every item depending on this one.
    hole::Event<> onStopped;
    std::vector<hole::Vector3> MovePath;  // the points, in world coordinates
    int CurrentMoveIndex = 0;
    bool Side = false;  // true: towards higher indices
    bool DrawLine = false;
    bool DeathOnComlitePath = false;
    bool TotalStatic = false;  // frozen for good (set by the hole's shredder)
    bool DontUpdateSpeed = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Start() override;
    void FixedUpdate() override;

    // --- control -----------------------------------------------------------------------------------
    // Restarts a stopped item towards the point after the nearest one in its direction.
    void StartMoving();
    // Stops the item and lets it fall; notifies its dependants once (a stop that comes back to this
    // item through them notifies nobody).
    void StopMoving();
    // Pulls the body towards the hole and down (a force over the physics step).
    void ForceToHole(hole::Vector3 holePos);
    // Designer command "Fix Path": undoes the test area's shift of 200 units towards -x.
    void FixPath();

    static void Reflect(hole::TypeBuilder<MovingItem>& t);

protected:
    hole::Ref<hole::Rigidbody> body;

private:
    bool notifyingStopped_ = false;  // onStopped is being told (its listeners are spent)
};
