#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

Vector2 SpriteRenderer::size() const {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    if (!sprite) return {1.0f, 1.0f};
    return {static_cast<float>(sprite->width()) / ppu, static_cast<float>(sprite->height()) / ppu};
}

void SpriteRenderer::CollectDraws(DrawList& list, const RenderView& view) {
    const Vector2 half = size() * 0.5f;
    const glm::mat4& model = WorldMatrix();
    // Out of view, nothing is built: the sphere around the quad, whose corners lie at centre ± a ± b.
    const glm::vec3 a = glm::vec3(model[0]) * half.x;
    const glm::vec3 b = glm::vec3(model[1]) * half.y;
    const float radius = std::sqrt(std::max(glm::dot(a + b, a + b), glm::dot(a - b, a - b)));
    if (!view.SphereVisible({model[3].x, model[3].y, model[3].z}, radius)) return;
    const Vector3 corners[4] = {
        TransformPoint(model, {-half.x, -half.y, 0.0f}), TransformPoint(model, {half.x, -half.y, 0.0f}),
        TransformPoint(model, {half.x, half.y, 0.0f}), TransformPoint(model, {-half.x, half.y, 0.0f})};
    Geometry& geometry = list.NewGeometry();
    geometry.AddQuad(corners, Color::White());
    Material look;
    look.texture = sprite ? sprite : Texture::White();
    look.transparent = true;
    look.lit = false;
    look.renderQueue = Material::kTransparentQueue + sortingOrder;
    const Color tint = sharedMaterial() ? sharedMaterial()->color : Color::White();
    look.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    list.AddGeometry(geometry, look, maskRole(), view.Depth(transform().position()));
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace hole
