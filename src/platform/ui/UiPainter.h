#pragma once
// Draws the canvases' widgets into Dear ImGui's background draw list (behind every GUI-pass window,
// over the 3D scene). Widgets pass screen-pixel geometry (y up); the painter maps it to ImGui's
// window coordinates.

#include <functional>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/TextMesh.h"  // TextAnchor
#include "platform/ui/UIRect.h"

struct ImDrawList;

namespace hole {

class Texture;

class UiPainter {
public:
    // Turns a texture into an ImGui texture id (the GL renderer's uploads); null draws untextured.
    using TextureResolver = std::function<void*(const Texture&)>;

    UiPainter(ImDrawList& drawList, TextureResolver resolver);

    // Paints every root canvas, in order.
    void PaintAll();

    // A quad from screen corners (lower-left, lower-right, upper-right, upper-left) with texture
    // coordinates from uvMin (lower-left) to uvMax (upper-right). A quad of (next to) no area draws
    // nothing.
    void DrawQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax, Color color,
                  const Texture* texture);
    // Text of `size` own-space units aligned in the frame's rectangle.
    void DrawText(std::string_view text, float size, TextAnchor alignment, const UIRect::Frame& frame,
                  Color color);

private:
    void PaintTree(const Transform& transform, const UIRect::Frame& parent);

    ImDrawList& drawList_;
    TextureResolver resolver_;
};

}  // namespace hole
