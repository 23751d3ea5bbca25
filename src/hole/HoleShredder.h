#pragma once
// HoleShredder: the consuming volume under the hole. Whatever "Holable" object reaches it is consumed;
// this is where the level is decided.
//
// Consuming an object, in order: a WinObject wins the level; a DangerItem fails it (any other object
// counts as an eaten block); a MovingItem is frozen for good; an object that is neither a danger object
// nor a CollectableV2 is destroyed at once (danger objects fall on, collectable blocks destroy
// themselves when they have shrunk); and one collect haptic is given. The shredder does not apply the
// catch volume's danger test: anything tagged that gets here counts.

#include "platform/core/Component.h"

namespace hole {
class Collider;
}

class HoleShredder : public hole::Component {
public:
    // The engine's trigger entry: consumes the collider's object.
    void OnTriggerEnter(hole::Collider& other) override;

    // Consumes `object` (ignored unless it is tagged "Holable"). Needs GameManager.Instance with its
    // player and vibration manager.
    void Consume(hole::SceneObject& object);
    // Whether reaching the shredder consumes `object`: it is tagged "Holable".
    static bool Consumes(const hole::SceneObject& object);
};
