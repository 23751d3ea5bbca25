#pragma once
// A box volume: `size` along the object's local axes, centred on `center` (both scaled with the
// object's world scale).

#include "platform/physics/Collider.h"

namespace hole {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }
    // Negative components are taken as their magnitude.
    void SetSize(Vector3 size);

    static void Reflect(TypeBuilder<BoxCollider>& t);

    bool BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace hole
