#pragma once
// Collectable: a pick-up taken by touching the hole itself (its body or its trigger). It reports its
// kind to the game controller, which pops the hole and, for Invincible, starts the invincibility
// period; then the pick-up is gone.

#include <cstdint>

#include "platform/core/Component.h"

namespace hole {
class Collider;
struct Collision;
template <class T>
class TypeBuilder;
}  // namespace hole

class Collectable : public hole::Component {
public:
    enum class ItemType : std::int32_t { Default = 0, Invincible = 1 };

    ItemType itemType = ItemType::Default;

    static void Reflect(hole::TypeBuilder<Collectable>& t);

    // --- engine events (both hand the other collider to HandleCollect) ---------------------------
    void OnCollisionEnter(const hole::Collision& collision) override;
    void OnTriggerEnter(hole::Collider& other) override;

    // Taken when `other` belongs to the hole (its object carries the Player): reports the kind to
    // GameManager.Instance and destroys the pick-up. Anything else leaves it in place.
    void HandleCollect(hole::Collider& other);
};
