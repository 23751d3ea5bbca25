#pragma once
// Rolling: a constant spin about an axis of the object's own frame, for decoration.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class Rolling : public hole::Component {
public:
    // Degrees per second.
    float RotationSpeed = 0.0f;
    // The axis, in the object's local frame.
    hole::Vector3 Direction{1.0f, 0.0f, 0.0f};

    static void Reflect(hole::TypeBuilder<Rolling>& t);

    // Turns by RotationSpeed × the frame time about Direction.
    void Update() override;
};
