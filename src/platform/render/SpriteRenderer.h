#pragma once
// A world-space textured quad in the object's local x/y plane (facing −z), centred on the object,
// tinted by `color` (alpha included) and blended. Its size is the sprite's pixels / pixelsPerUnit.
// A quad wholly out of the camera's view adds no draw.

#include <cstdint>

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

private:
    // The quad in the world, worked out again only when the world matrix or the size changes: most
    // sprites of a level (the path's dots and arrows) stand still.
    struct WorldQuad {
        Vector3 corners[4];
        Vector3 center;
        float radius = 0.0f;
        Vector3 position;  // the object's world position, the quad's sorting depth
        Vector2 size;
        std::uint64_t version = 0;
        bool valid = false;
    };
    void RefreshQuad(Vector2 size);

    WorldQuad quad_;
};

}  // namespace hole
