#pragma once
// Holds its object's Rigidbody at its present pose relative to `connectedBody`, or to the world when
// no body is connected (an empty reference, also once the connected body is destroyed). The joined
// bodies do not collide with each other. A joint whose connected body is switched off holds nothing
// until it is back.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {

class PhysicsWorld;
class Rigidbody;
template <class T>
class TypeBuilder;

namespace physics_detail {
struct JointEntry;
}

class FixedJoint : public Component {
public:
    FixedJoint();
    ~FixedJoint() override;

    const Ref<Rigidbody>& connectedBody() const { return connectedBody_; }
    // The joint takes the two bodies' poses at the next physics step as the ones to keep.
    void SetConnectedBody(Rigidbody* body);
    // The joint holds its bodies now.
    bool IsHolding() const;

    static void Reflect(TypeBuilder<FixedJoint>& t);

    void Detached() {
        entry_ = nullptr;
        world_ = nullptr;
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Rigidbody> connectedBody_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::JointEntry* entry_ = nullptr;
};

}  // namespace hole
