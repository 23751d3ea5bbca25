#pragma once
// RenderQ: pins the render queue of the object's own renderer (its own copy of the material), so
// that overlapping transparent pieces (the hole's ring over its opening) draw in a fixed order.

#include <cstdint>

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class RenderQ : public hole::Component {
public:
    std::int32_t RenderQint = 2000;

    static void Reflect(hole::TypeBuilder<RenderQ>& t);

    // Every frame, so a material swapped in later gets the queue too.
    void Update() override;
};
