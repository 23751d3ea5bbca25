#pragma once
// InvincibleBar: the bar that shrinks from full width to nothing while the hole is invincible.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class InvincibleBar : public hole::Component {
public:
    // The bar starts invisible (local scale x = 0).
    void Start() override;
    // Restarts the bar at full width, shrinking to nothing over `invincibleTime` seconds.
    void ShowBar(float invincibleTime);

    static void Reflect(hole::TypeBuilder<InvincibleBar>&) {}
};
