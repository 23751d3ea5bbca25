#pragma once
// CollectableV2: the swallowable block of the levels.
//
// It is an ordinary physics body until the hole's catch volume forces it into the hole: then it turns
// kinematic, drifts towards the hole's centre while sinking, keeps its size for 2 s, shrinks to nothing
// in 2.2 s and destroys itself — 4.2 s after its last ForceToHole, wherever it is.

#include "debug/IJsonSerializable.h"
#include "gameplay/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/tween/TweenHandle.h"

#include <nlohmann/json.hpp>

namespace hole {
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace hole

class Player;

class CollectableV2 : public hole::Component, public IJsonSerializable {
private:
    hole::Ref<hole::Rigidbody> _rigidbody;  // fetched at first activation
    hole::TweenHandle _moveTween;           // the MoveTo tween, if any

public:
    // The block's kind for the editor; nothing branches on it.
    GameManager::ObjectType Type = GameManager::ObjectType::Cube;
    // Whether a MoveTo tween is held (refreshed every frame; nothing reads it).
    bool Tween = false;

private:
    bool _followPlayer = false;  // set once forced: turns on the per-frame drift
    hole::Ref<Player> _player;   // the hole it was forced into (GameManager's player)

public:
    // Horizontal closing rate towards the hole's centre, per second of the remaining distance.
    static constexpr float kFollowRate = 6.0f;
    // Sinking speed once forced, units per second.
    static constexpr float kSinkSpeed = 10.0f;
    // How long a forced block keeps its size, then how long it takes to shrink away.
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kShrinkSeconds = 2.2f;

    static void Reflect(hole::TypeBuilder<CollectableV2>& t);

    // --- engine hooks ---------------------------------------------------------------------------
    void Start() override;
    // Drifts towards the hole and sinks once forced.
    void Update() override;

    // --- operations -----------------------------------------------------------------------------
    // Takes the block out of physics and starts its fall into `player`'s hole; a second call restarts
    // the timer from the current scale. Any running tween (a MoveTo) is stopped without completing.
    void ForceToHole(Player& player);
    // Moves the block linearly to `pos` at `speed` units per second and destroys it on arrival. A speed
    // that is not positive is refused with a warning.
    void MoveTo(hole::Vector3 pos, float speed);

    // --- snapshots ------------------------------------------------------------------------------
    // The world position as {"x", "y", "z"}.
    nlohmann::json SerializeClass() override;
    // Sets the world position from an object ({"x", "y", "z"}, missing keys read 0), an array of
    // three numbers, or anything else as the origin.
    void DeSerializaClass(const nlohmann::json& node) override;
    // The block's `Type`.
    GameManager::ObjectType GetObjectType() override { return Type; }

    bool IsForced() const { return _followPlayer; }
};
