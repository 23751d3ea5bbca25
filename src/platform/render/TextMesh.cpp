/*
 * Lays out a block of text as glyph quads in the object's local plane and adds them to the draw
 * list as a single geometry. Measuring comes first, since the anchor and the alignment both need
 * the widest line before any glyph can be placed. Layout stays in font pixels with y up, and is
 * scaled to local units just before the world matrix is applied. Empty text or a missing font
 * draws nothing.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Font.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

void TextMesh::CollectDraws(DrawList& list, const RenderView& view) {
    if (text.empty()) return;
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) return;

    const std::vector<std::string_view> lines = SplitLines(text);
    // With characterSize 1 and fontSize 20 a line is 2 units high; a font line height of 40 pixels
    // then gives a scale of 0.05.
    const float lineWorld = characterSize * static_cast<float>(fontSize) / 10.0f;
    const float scale = lineWorld / font->lineHeight();
    const float step = font->lineHeight() * lineSpacing;
    std::vector<float> widths;
    float blockWidth = 0.0f;
    for (std::string_view line : lines) {
        widths.push_back(font->MeasureWidth(line));
        blockWidth = std::max(blockWidth, widths.back());
    }
    // Spacing counts only between lines, so the last one adds its plain height.
    const float blockHeight = step * static_cast<float>(lines.size() - 1) + font->lineHeight();

    // The anchor's value counts row by row in threes: 5 is column 2, row 1, which puts the block's
    // right edge and vertical middle on the object's origin.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    const float left = -blockWidth * 0.5f * static_cast<float>(column);  // pixels, x right
    const float top = blockHeight * 0.5f * static_cast<float>(row);      // pixels, y up

    const glm::mat4 model = WorldMatrix();
    Geometry& geometry = list.NewGeometry();
    std::vector<Font::GlyphQuad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        quads.clear();
        font->LayoutLine(lines[i], &quads);
        // The room this line leaves beside the widest one; alignment decides how much of it goes
        // on the left.
        const float slack = blockWidth - widths[i];
        const float x = left + (alignment == TextAlignment::Center  ? slack * 0.5f
                                : alignment == TextAlignment::Right ? slack
                                                                    : 0.0f);
        const float baseline = top - font->ascent() - step * static_cast<float>(i);
        for (const Font::GlyphQuad& q : quads) {
            const float x0 = (x + q.x0) * scale, x1 = (x + q.x1) * scale;
            // Glyph offsets grow downwards from the baseline, so subtracting flips them: q.y1
            // becomes the bottom edge, and v1 goes with it below.
            const float y0 = (baseline - q.y1) * scale, y1 = (baseline - q.y0) * scale;
            const Vector3 corners[4] = {
                TransformPoint(model, {x0, y0, 0.0f}), TransformPoint(model, {x1, y0, 0.0f}),
                TransformPoint(model, {x1, y1, 0.0f}), TransformPoint(model, {x0, y1, 0.0f})};
            geometry.AddQuad(corners, Color::White(), {q.u0, q.v1}, {q.u1, q.v0});
        }
    }
    Material look;
    look.texture = font->atlas();
    look.transparent = true;
    look.lit = false;
    look.renderQueue = sharedMaterial() ? sharedMaterial()->renderQueue : Material::kTransparentQueue;
    const Color tint = sharedMaterial() ? sharedMaterial()->color : Color::White();
    look.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    // One depth, taken at the object's position, sorts the whole block.
    list.AddGeometry(geometry, look, maskRole(), view.Depth(transform().position()));
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("color", &TextMesh::color)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment);
}

}  // namespace hole
