#pragma once
// The value types of the physics module: how forces apply, which axes a body keeps still, how a body
// looks for collisions, and what a ray cast or a collision reports.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Vector.h"

namespace hole {

class Collider;
class Rigidbody;
class SceneObject;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
    Force = 0,           // spread over the next physics step, scaled by mass: Δv = F·dt/m
    Impulse = 1,         // at once, scaled by mass: Δv = J/m
    VelocityChange = 2,  // at once, mass ignored: Δv = v
    Acceleration = 5,    // spread over the next physics step, mass ignored: Δv = a·dt
};

// Axes a body may not move along or turn about (world axes). Flags, combined with `|`.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// How a body looks for collisions between steps.
enum class CollisionDetectionMode {
    Discrete = 0,               // only where the body is at the end of each step
    Continuous = 1,             // swept: a fast body cannot pass through thin volumes
    ContinuousDynamic = 2,      // as Continuous
    ContinuousSpeculative = 3,  // contacts predicted ahead of the body, with a smaller sweep
};

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// A half line: origin and direction (need not be unit length; queries normalise it).
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

// The closest hit of a ray cast. The pointers are valid for the calling frame only.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the volume belongs to, if any
};

// One point of contact between two volumes.
struct ContactPoint {
    Vector3 point;            // midway between the two surfaces
    Vector3 normal;           // unit, pointing from the other volume toward this one
    float separation = 0.0f;  // negative when the volumes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives. The pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;       // the other volume
    Rigidbody* rigidbody = nullptr;     // the other volume's body, if any
    SceneObject* gameObject = nullptr;  // the other volume's object
    // Velocity of the other body relative to this one at the moment they met (other − this).
    Vector3 relativeVelocity;
    // Total impulse the solver applied to this side during the step.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace hole
