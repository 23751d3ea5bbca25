#pragma once
// The base of visible widgets (Image, Panel, Text): a colour (alpha included) and whether the widget
// takes pointer events (raycastTarget). A graphic draws in its UIRect's frame, or in its parent's
// when its object has no UIRect.

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace hole {

class UiPainter;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Alpha alone (tweens and fades).
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    virtual void Paint(UiPainter& painter, const UIRect::Frame& frame) = 0;
    static void Reflect(TypeBuilder<Graphic>& t);
};

}  // namespace hole
