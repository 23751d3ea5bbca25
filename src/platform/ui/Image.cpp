/*
 * Draws a quad whose right edge and texture range shrink together with the fill, so a partly
 * filled sprite is cropped, not squeezed.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/UiPainter.h"

namespace hole {

void Image::Paint(UiPainter& painter, const UIRect::Frame& frame) {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || color.a <= 0.0f) return;
    const UiRect& r = frame.rect;
    // With x 10, width 200 and a fill of 0.25, the right edge lies at 60.
    const float right = r.x + r.width * fill;
    const Vector2 corners[4] = {frame.toScreen.Apply({r.x, r.y}), frame.toScreen.Apply({right, r.y}),
                                frame.toScreen.Apply({right, r.yMax()}),
                                frame.toScreen.Apply({r.x, r.yMax()})};
    painter.DrawQuad(corners, {0.0f, 0.0f}, {fill, 1.0f}, color, sprite.get());
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}

}  // namespace hole
