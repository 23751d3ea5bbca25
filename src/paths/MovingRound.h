#pragma once
// MovingRound: a moving obstacle that orbits a fixed pivot instead of following points. It turns
// about the world point `Pivvot` around the downward axis by `Speed` degrees every physics step (a
// fixed angle per step, not scaled by the step length), and a body on layer 12 that touches its
// trigger volume knocks it loose: it stops, gets a push and loses every freeze of its body.
//
// It keeps MovingItem's StartMoving, StopMoving, ForceToHole and FixPath; its own start and physics
// step replace MovingItem's (which do not run for it).

#include "paths/MovingItem.h"
#include "platform/core/Quaternion.h"

class MovingRound : public MovingItem {
public:
    // The layer whose bodies knock an orbiter loose.
    static constexpr int kKnockLayer = 12;

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Vector3 Pivvot;  // the world point orbited

    // --- the orbit as values: what one physics step does, for the orbiter and for forecasts -----
    struct Orbit {
        hole::Vector3 position;  // where the step puts the object
        hole::Quaternion turn;   // the step's turn, applied to the object's rotation too
    };
    // One physics step from `position`: `degrees` about `pivot` around the downward axis.
    static Orbit Step(hole::Vector3 position, hole::Vector3 pivot, float degrees);
    // Whether its physics step turns it.
    bool Orbits() const { return !isStopped; }

    // --- engine hooks ------------------------------------------------------------------------------
    // First activation: takes the body; Speed, Side and gravity are left as stored.
    void Start() override;
    // Turns about the pivot while not stopped.
    void FixedUpdate() override;
    // A layer-12 body entering the trigger stops the orbit and frees the body.
    void OnTriggerEnter(hole::Collider& other) override;
    // Selected with overlays on: a small red sphere at the pivot.
    void OnDrawGizmosSelected() override;

    static void Reflect(hole::TypeBuilder<MovingRound>& t);

private:
    hole::Ref<hole::Rigidbody> _rigidBody;
};
