/*
 * Hands the string and its style to the painter, skipping empty text and text whose alpha is zero
 * or less.
 */
#include "platform/ui/Text.h"

#include "platform/ui/UiPainter.h"

namespace hole {

void Text::Paint(UiPainter& painter, const UIRect::Frame& frame) {
    if (text.empty() || color.a <= 0.0f) return;
    painter.DrawText(text, fontSize, alignment, frame, color);
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

}  // namespace hole
