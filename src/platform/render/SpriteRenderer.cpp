/*
 * Turns a sprite into one unlit, blended quad per collected frame. CollectDraws works out the
 * local size, rebuilds the cached world quad if the size or the world matrix version has changed,
 * and tests its bounding sphere against the view. Only a visible quad reaches the draw list, with
 * a material built afresh on each call.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

// A 200×100 sprite at 100 pixels per unit gives 2×1; a non-positive ratio counts as 100, and no
// sprite gives 1×1.
Vector2 SpriteRenderer::size() const {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    if (!sprite) return {1.0f, 1.0f};
    return {static_cast<float>(sprite->width()) / ppu, static_cast<float>(sprite->height()) / ppu};
}

void SpriteRenderer::RefreshQuad(Vector2 size) {
    const glm::mat4& model = WorldMatrix();
    const Vector2 half = size * 0.5f;
    // The sphere around the quad, whose corners lie at centre ± a ± b.
    const glm::vec3 a = glm::vec3(model[0]) * half.x;
    // Columns 0 and 1 of the matrix carry rotation and scale, so a and b are the quad's half-edges
    // in world space.
    const glm::vec3 b = glm::vec3(model[1]) * half.y;
    // Under shear the two diagonals differ, so the longer one sets the radius. An unscaled 3×4
    // quad gives 2.5 for both.
    quad_.radius = std::sqrt(std::max(glm::dot(a + b, a + b), glm::dot(a - b, a - b)));
    quad_.center = {model[3].x, model[3].y, model[3].z};
    quad_.corners[0] = TransformPoint(model, {-half.x, -half.y, 0.0f});
    quad_.corners[1] = TransformPoint(model, {half.x, -half.y, 0.0f});
    quad_.corners[2] = TransformPoint(model, {half.x, half.y, 0.0f});
    quad_.corners[3] = TransformPoint(model, {-half.x, half.y, 0.0f});
    quad_.position = transform().position();
    quad_.size = size;
    quad_.version = worldMatrixVersion();
    quad_.valid = true;
}

void SpriteRenderer::CollectDraws(DrawList& list, const RenderView& view) {
    const Vector2 quadSize = size();
    WorldMatrix();  // brings worldMatrixVersion() up to date
    if (!quad_.valid || quad_.version != worldMatrixVersion() || quad_.size != quadSize)
        RefreshQuad(quadSize);
    // Out of view, nothing is built.
    if (!view.SphereVisible(quad_.center, quad_.radius)) return;
    Geometry& geometry = list.NewGeometry();
    geometry.AddQuad(quad_.corners, Color::White());
    Material look;
    look.texture = sprite ? sprite : Texture::White();
    look.transparent = true;
    look.lit = false;
    look.renderQueue = Material::kTransparentQueue + sortingOrder;
    // The shared material only lends its colour; it is multiplied in here and never written to.
    const Color tint = sharedMaterial() ? sharedMaterial()->color : Color::White();
    look.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    list.AddGeometry(geometry, look, maskRole(), view.Depth(quad_.position));
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace hole
