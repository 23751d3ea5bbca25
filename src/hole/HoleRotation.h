#pragma once
// HoleRotation: the hole's ring effect. Every physics step it turns its object about its own downward
// axis by the tuning panel's HoleRotationItSelf (degrees per step) and gives its two renderers the
// panel's two colours, so the ring follows the panel live. Without a panel it stands still.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
class Renderable;
template <class T>
class TypeBuilder;
}  // namespace hole

class HoleRotation : public hole::Component {
public:
    // Stored only; the turn comes from the tuning panel.
    float Speed = 0.0f;
    // Coloured with DebugPanel's FirstColor and SecondColor (each on its own copy of the material).
    hole::Ref<hole::Renderable> RenderFirst;
    hole::Ref<hole::Renderable> RenderSecond;

    static void Reflect(hole::TypeBuilder<HoleRotation>& t);

    void FixedUpdate() override;
};
