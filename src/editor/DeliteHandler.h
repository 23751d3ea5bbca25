#pragma once
// DeliteHandler: the click-delete tool. While it is on, a press deletes the registered object whose
// collision volume the pointer's ray meets: a placed object is a root whose volumes sit on its
// direct children, and a placed train a root whose child carries the EnemyTrain and whose cars
// carry the volumes. The deleted object is recorded for undo. Objects that are not registered (the
// level's own geometry, a test copy) are left alone, and a press over a widget deletes nothing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class Collider;
}  // namespace hole

class DeliteHandler : public hole::Component {
public:
    // Set when the component is created.
    static inline hole::Ref<DeliteHandler> Instance;

    bool isEnabled = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;

    void SetEnabled(bool value);

    // The placed root a hit volume belongs to: its object's parent, or the parent's parent when
    // the parent is a train spawner. nullptr when the chain ends first.
    static hole::SceneObject* PlacedRootOf(const hole::Collider& hit);

    static void Reflect(hole::TypeBuilder<DeliteHandler>& t);
};
