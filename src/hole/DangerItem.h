#pragma once
// DangerItem: marks an object whose swallowing fails the level (the hole's shredder decides). The
// physics engine puts resting bodies to sleep; a sleeping danger object would sit still in the hole's
// trigger and never fall, so it is woken every frame.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class DangerItem : public hole::Component {
public:
    // Any catch volume of the hole may take this object, not only those marked ForEnemy.
    bool HideItem = false;

    static void Reflect(hole::TypeBuilder<DangerItem>& t);

    // Wakes the object's rigid body if it sleeps.
    void Update() override;
};
