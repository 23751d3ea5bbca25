#pragma once
// A UI label in DejaVu Sans: text (lines split at '\n') of `fontSize` canvas units, aligned inside
// the widget's rectangle by `alignment`. Text lets pointer events through unless raycastTarget is set.

#include <string>

#include "platform/render/TextMesh.h"  // TextAnchor
#include "platform/ui/Graphic.h"

namespace hole {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void Paint(UiPainter& painter, const UIRect::Frame& frame) override;
    static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace hole
