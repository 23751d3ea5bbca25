/*
 * Turns a size and a world scale into a Bullet box. The setters store their value and then call
 * ShapeChanged, so that the world builds the shape again through BuildShape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/PhysicsInternals.h"

namespace hole {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = physics_detail::Abs(size);
    ShapeChanged();
}

bool BoxCollider::BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const {
    // Bullet takes half extents: size (2, 4, 1) at scale (1, -1, 3) gives (1, 2, 1.5). The size
    // loses its sign here as well because Reflect exposes the field itself, not SetSize.
    const Vector3 half = Vector3::Scale(physics_detail::Abs(size_), physics_detail::Abs(scale)) * 0.5f;
    if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(half.z)) return false;
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // Bullet keeps the margin inside the half extents; a thin box must not end up inside out.
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    // A smallest half extent of 0.01 gets a margin of 0.005, which leaves half of it for the core.
    if (smallest < 0.04f) box->setMargin(std::max(smallest, 0.0f) * 0.5f);
    out.shape = std::move(box);
    return true;
}

}  // namespace hole
