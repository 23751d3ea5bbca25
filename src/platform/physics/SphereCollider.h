#pragma once
// A sphere volume of `radius` around `center`. A non-uniform world scale uses its largest component.

#include "platform/physics/Collider.h"

namespace hole {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    // Negative radii are taken as their magnitude.
    void SetRadius(float radius);

    static void Reflect(TypeBuilder<SphereCollider>& t);

    bool BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace hole
