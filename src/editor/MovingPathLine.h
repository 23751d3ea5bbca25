#pragma once
// MovingPathLine: shows a placed moving cube's path, so the designer sees the path being drawn and
// where each cube will travel. Every frame the line renderer on this object takes the points of
// the first MovingItem below it, shifted by Offset (from the block's height down to just above the
// ground it stands on).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class LineRenderer;
}  // namespace hole

class MovingItem;

class MovingPathLine : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Vector3 Offset{0.0f, -0.2f, 0.0f};

    void LateUpdate() override;

    static void Reflect(hole::TypeBuilder<MovingPathLine>& t);

private:
    hole::Ref<hole::LineRenderer> line_;
    hole::Ref<MovingItem> item_;
};
