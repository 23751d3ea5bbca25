#pragma once
// 3D text: a block of text (lines split at '\n') in the object's local x/y plane, readable from a
// camera looking along +z, drawn unlit and blended in DejaVu Sans.
//
// Size: one line is characterSize × fontSize / 10 world units high before the object's scale.

#include <string>

#include "platform/core/Color.h"
#include "platform/render/Renderable.h"

namespace hole {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderable {
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    Color color = Color::White();
    // Which point of the text block sits at the object's origin.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // How lines of different width line up.
    TextAlignment alignment = TextAlignment::Center;

    void CollectDraws(DrawList& list, const RenderView& view) override;
    static void Reflect(TypeBuilder<TextMesh>& t);
};

}  // namespace hole
