#include "platform/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Font.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GuiContext.h"
#include "platform/ui/UiTree.h"

namespace hole {
namespace {

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)));
}

// Screen pixels (y up) → ImGui window coordinates (points, y down).
ImVec2 ToGui(Vector2 screen) {
    const float ratio = Screen::pixelRatio();
    return {screen.x / ratio, (static_cast<float>(Screen::height()) - screen.y) / ratio};
}

// Quads smaller than this (square screen pixels) are not drawn.
constexpr float kMinQuadArea = 0.5f;

// Signed area of a quad from its corners in order (the shoelace formula).
float QuadArea(const Vector2 corners[4]) {
    float twice = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

}  // namespace

UiPainter::UiPainter(ImDrawList& drawList, TextureResolver resolver)
    : drawList_(drawList), resolver_(std::move(resolver)) {}

void UiPainter::PaintAll() {
    WalkCanvases([&](SceneObject& object, const UIRect::Frame& frame) {
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || graphic->IsDestroyed() || !graphic->enabled()) continue;
            graphic->Paint(*this, frame);
        }
    });
}

void UiPainter::DrawQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax, Color color,
                         const Texture* texture) {
    // A quad squeezed to nothing (a bar scaled to 0) draws nothing: ImGui's anti-aliased fill would
    // still lay its fringe, a sliver a pixel either side.
    if (std::fabs(QuadArea(corners)) < kMinQuadArea) return;
    const ImVec2 p[4] = {ToGui(corners[0]), ToGui(corners[1]), ToGui(corners[2]), ToGui(corners[3])};
    void* id = texture && resolver_ ? resolver_(*texture) : nullptr;
    if (id) {
        drawList_.AddImageQuad(id, p[0], p[1], p[2], p[3], ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMin.y),
                               ImVec2(uvMax.x, uvMax.y), ImVec2(uvMin.x, uvMax.y), ToImColor(color));
    } else {
        drawList_.AddQuadFilled(p[0], p[1], p[2], p[3], ToImColor(color));
    }
}

void UiPainter::DrawText(std::string_view text, float size, TextAnchor alignment, const UIRect::Frame& frame,
                         Color color) {
    GuiContext* gui = GuiContext::current();
    if (!gui || size <= 0.0f) return;
    const float pixelsPerUnit = std::max(frame.toScreen.AverageScale(), 1e-3f);
    ImFont* font = gui->FontForPixels(size * pixelsPerUnit);
    if (!font) return;

    const std::vector<std::string_view> lines = SplitLines(text);
    const UiRect& r = frame.rect;
    const float blockHeight = size * static_cast<float>(lines.size());
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float top = row == 0   ? r.yMax()
                      : row == 1 ? r.y + r.height * 0.5f + blockHeight * 0.5f
                                 : r.y + blockHeight;
    const ImVec4 noClip(-1e9f, -1e9f, 1e9f, 1e9f);
    const ImU32 colour = ToImColor(color);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        const float width = font->CalcTextSizeA(size, 1e9f, 0.0f, line.data(), line.data() + line.size()).x;
        const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.xMax() - width;
        const float lineTop = top - size * static_cast<float>(i);
        // Lay the line out at the origin in screen pixels, then carry its vertices through the
        // widget's frame, so text turns and scales with its object. Laying it out in layout units
        // instead would let the draw list's screen-sized clip cut long lines of large text.
        const int first = drawList_.VtxBuffer.Size;
        drawList_.AddText(font, size * pixelsPerUnit, ImVec2(0.0f, 0.0f), colour, line.data(),
                          line.data() + line.size(), 0.0f, &noClip);
        for (int v = first; v < drawList_.VtxBuffer.Size; ++v) {
            ImDrawVert& vert = drawList_.VtxBuffer[v];
            const Vector2 local{x + vert.pos.x / pixelsPerUnit, lineTop - vert.pos.y / pixelsPerUnit};
            vert.pos = ToGui(frame.toScreen.Apply(local));
        }
    }
}

}  // namespace hole
