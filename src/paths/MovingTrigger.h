#pragma once
// MovingTrigger: a trigger volume that sets waiting moving items off when anything enters it, so a
// level can start an obstacle only as the hole comes near.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class Collider;
}  // namespace hole

class MovingItem;

class MovingTrigger : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    std::vector<hole::Ref<MovingItem>> items;  // started in this order

    // Any collider entering starts every item (items already moving are left as they are).
    void OnTriggerEnter(hole::Collider& other) override;

    static void Reflect(hole::TypeBuilder<MovingTrigger>& t);
};
