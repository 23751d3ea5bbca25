#pragma once
// A world-space textured quad in the object's local x/y plane (facing −z), centred on the object,
// tinted by `color` (alpha included) and blended. Its size is the sprite's pixels / pixelsPerUnit.
// A quad wholly out of the camera's view adds no draw.

#include "platform/core/Color.h"
#include "platform/render/Renderable.h"
#include "platform/render/Texture.h"

namespace hole {

class SpriteRenderer : public Renderable {
public:
    TextureRef sprite;
    Color color = Color::White();
    float pixelsPerUnit = 100.0f;
    // Added to the transparent render queue: higher draws later (on top).
    int sortingOrder = 0;

    // The quad's size in local units.
    Vector2 size() const;

    void CollectDraws(DrawList& list, const RenderView& view) override;
    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace hole
