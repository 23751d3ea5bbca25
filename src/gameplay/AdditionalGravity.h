#pragma once
// AdditionalGravity: a stored impulse that level data carries on some objects. Nothing applies it;
// the component is kept so that those scene files load and copy unchanged.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class AdditionalGravity : public hole::Component {
public:
    hole::Vector3 FixedImpulse;

    static void Reflect(hole::TypeBuilder<AdditionalGravity>& t);

    // Both hooks are deliberately empty: the impulse is data only.
    void Start() override {}
    void FixedUpdate() override {}
};
