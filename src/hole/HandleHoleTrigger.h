#pragma once
// HandleHoleTrigger: a catch volume of the hole. Its own world position counts as the hole's position.
//
// A "Holable" object that enters is taken out of its own motion and handed over to the fall: it
// changes layer (so it falls through the ground into the hole), moving blocks stop, path followers
// sink, collectable blocks are drawn in. While it stays inside it is pulled towards the hole; if it
// leaves again its layer and motion are restored.
//
// Danger objects are taken only by a volume marked ForEnemy, unless they are marked HideItem: so the
// hole can carry a small inner ForEnemy volume and a wider outer one for blocks.

#include "platform/core/Component.h"

namespace hole {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace hole

class HandleHoleTrigger : public hole::Component {
public:
    // The layer an object gets when it enters (one that does not collide with the ground).
    int LayerOnEnter = 0;
    // The layer objects have outside the hole, given back when they leave.
    int LayerOnExit = 0;
    // This volume also takes hold of danger objects.
    bool ForEnemy = false;

    static void Reflect(hole::TypeBuilder<HandleHoleTrigger>& t);

    // --- engine events (each forwards the collider's object) ------------------------------------
    void OnTriggerEnter(hole::Collider& other) override;
    void OnTriggerStay(hole::Collider& other) override;
    void OnTriggerExit(hole::Collider& other) override;

    // --- what the events do ---------------------------------------------------------------------
    // Whether this volume acts on `object`: it must be tagged "Holable", and a danger object needs
    // ForEnemy here or HideItem on itself.
    bool IsEligible(const hole::SceneObject& object) const;
    // Layer swap, then stops moving blocks, sinks followers and draws collectable blocks in.
    void HandleEnter(hole::SceneObject& object);
    // Pulls followers and moving blocks towards this volume (every physics step).
    void HandleStay(hole::SceneObject& object);
    // Gives the layer back and restarts moving blocks and followers.
    void HandleExit(hole::SceneObject& object);
};
