#pragma once
// EffectUp: a floating 3D text ("+5") that rises 3 units and fades out over 0.75 s, then removes
// itself. Whoever spawns it calls Init with the text.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
class TextMesh;
template <class T>
class TypeBuilder;
}  // namespace hole

class EffectUp : public hole::Component {
public:
    hole::Ref<hole::TextMesh> text;

    static constexpr float kSeconds = 0.75f;
    static constexpr float kRise = 3.0f;

    static void Reflect(hole::TypeBuilder<EffectUp>& t);

    // Shows `str`, fades the text's alpha to 0 and lifts the object by 3; destroys the object at the
    // end of the lift.
    void Init(std::string str);
};
