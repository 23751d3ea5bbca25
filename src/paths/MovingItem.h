#pragma once
// MovingItem: a rigid-body obstacle that travels back and forth along its own list of world points.
// It waits (isStopped) until the game starts or a trigger starts it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class MovingItem : public hole::Component {
public:
    // While set the item does not move; the game start clears it on every item.
    bool isStopped = true;

    static void Reflect(hole::TypeBuilder<MovingItem>& t);
};
