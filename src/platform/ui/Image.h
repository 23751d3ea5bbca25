#pragma once
// A rectangle of colour, optionally showing a sprite, filled horizontally from the left by
// `fillAmount` (0..1): a progress bar is an Image whose fill grows. A Panel is an Image that starts
// as a translucent white backdrop.

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace hole {

class Image : public Graphic {
public:
    TextureRef sprite;
    // Fraction of the width shown, from the left edge (clamped to 0..1 when drawn).
    float fillAmount = 1.0f;

    void Paint(UiPainter& painter, const UIRect::Frame& frame) override;
    static void Reflect(TypeBuilder<Image>& t);
};

class Panel : public Image {
public:
    Panel() { color = Color(1.0f, 1.0f, 1.0f, 0.392f); }
};

}  // namespace hole
