#pragma once
// PlacementVolumes: how the editor's tools switch a placed object between its editing state (a
// kinematic body whose collision volumes are off, so the tool's own rays pass through it while it
// is being placed) and its placed state. "First" means the first found in the object and its
// active descendants, depth first.

namespace hole {
class SceneObject;
}

class PlacementVolumes {
public:
    // Makes the first rigid body kinematic (if there is one).
    static void MakeFirstBodyKinematic(hole::SceneObject& object);
    static void SetFirstBox(hole::SceneObject& object, bool enabled);
    static void SetFirstSphere(hole::SceneObject& object, bool enabled);
    // The editing state: the first body kinematic, the first box and sphere volumes off.
    static void BeginPlacing(hole::SceneObject& object);
    // Every box volume of the object and its active descendants.
    static void SetEveryBox(hole::SceneObject& object, bool enabled);
};
