#pragma once
// The base of every collision volume (box, sphere, mesh).
//
// A solid volume on an object with a Rigidbody, or under one, becomes part of the nearest such
// body's shape; a solid volume with no body above it is static. A trigger volume (`isTrigger`) never
// joins a body's shape: it is a sensor of its own that follows its object, pushes nothing and
// reports enter, stay and exit for every volume it overlaps. The object's world scale applies to
// the shape. Switching a volume off (disabled, object deactivated or destroyed) while it overlaps
// something gives the exit events.
//
// Events go to every active, enabled component on the volume's object and, when the volume belongs
// to (or moves with) a body on another object, to the components on that body's object too.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {

class PhysicsWorld;
class Rigidbody;
template <class T>
class TypeBuilder;

namespace physics_detail {
struct BuiltShape;
struct VolumeEntry;
}  // namespace physics_detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // --- settings -------------------------------------------------------------------------------
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // --- state ----------------------------------------------------------------------------------
    // The body this volume is part of (solid) or moves with (trigger), or nullptr when static.
    Rigidbody* attachedRigidbody() const;
    // Creation order of the volume: events are delivered in this order.
    std::uint64_t serial() const { return serial_; }
    // The volume takes part in the simulation now.
    bool IsRegistered() const { return entry_ != nullptr; }

    static void Reflect(TypeBuilder<Collider>& t);

    // --- used by the physics world --------------------------------------------------------------
    // Builds the shape for this world scale (the center offset is applied by the world). Returns
    // false when the settings describe no usable shape.
    virtual bool BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const = 0;
    // The shape's offset in the object's local space (scaled with the object).
    virtual Vector3 shapeCenter() const { return Vector3::Zero(); }
    void Detached() {
        entry_ = nullptr;
        world_ = nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // A setting that changes the shape: the world rebuilds it before the next step.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    std::uint64_t serial_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::VolumeEntry* entry_ = nullptr;
};

}  // namespace hole
