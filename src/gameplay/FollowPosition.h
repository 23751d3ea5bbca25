#pragma once
// FollowPosition: keeps the object at a fixed world offset from another object (position only; the
// target's rotation is not followed, so a camera rig stays level while the hole turns).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class FollowPosition : public hole::Component {
public:
    // Added to the target's world position, in world axes.
    hole::Vector3 offset;
    // The object followed; nothing happens while it is missing.
    hole::Ref<hole::SceneObject> targetObject;

    static void Reflect(hole::TypeBuilder<FollowPosition>& t);

    // World position = the target's world position + offset.
    void Update() override;
    // Selected with overlays on: a magenta line to where the target stands while the offset holds.
    void OnDrawGizmosSelected() override;
};
