/*
 * Holds a sphere's centre and radius, announces changes made through its setters, and builds the
 * Bullet shape from the radius and world scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/PhysicsInternals.h"

namespace hole {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

bool SphereCollider::BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const {
    const Vector3 s = physics_detail::Abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 0.5 × 3 = 1.5.
    const float radius = std::fabs(radius_) * std::max(s.x, std::max(s.y, s.z));
    if (!std::isfinite(radius)) return false;
    out.shape = std::make_unique<btSphereShape>(radius);
    return true;
}

}  // namespace hole
