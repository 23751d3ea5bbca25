#pragma once
// PlacedRemoval: how the editor takes a placed object off the level for good (click-delete, the erase
// brush, undoing a placement, an opened level replacing the edited one, DeliteAll). An enemy path
// lays its dotted trail as loose objects on the ground, so the trails of the object's paths go with
// it; a copy that comes back later (undo) lays its own trail again.

namespace hole {
class SceneObject;
}

class PlacedRemoval {
public:
    // Removes the trails of `placed` and its descendants, then destroys it (at the frame's end).
    static void Destroy(hole::SceneObject& placed);
};
