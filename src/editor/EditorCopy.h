#pragma once
// EditorCopy: the copies the editor makes of placed objects (undo's hidden copies, their restored
// copies, test play's level copy). A copy holds what the designer placed, never what the object
// made while it ran: the cars a running train spawner released are left out. Hidden copies wait in
// an inactive parking object of the scene, so they never run (moving cubes do not move, spawners do
// not spawn, the game's start does not release them) while they keep their own active flag for the
// day they are restored.

#include "platform/core/Vector.h"

namespace hole {
class SceneObject;
class Transform;
}  // namespace hole

class EditorCopy {
public:
    // Undo's parking spot: the world's down times 100.
    static hole::Vector3 ParkingPosition();

    // A copy of `original` (with its descendants, without spawned train cars) as a root at the
    // original's world pose, or under `parent` keeping that world pose.
    static hole::SceneObject* Make(hole::SceneObject& original, hole::Transform* parent = nullptr);
    // A root copy placed at `position` before any of its hooks runs.
    static hole::SceneObject* MakeAt(hole::SceneObject& original, hole::Vector3 position);
    // A copy that does not run: under the scene's inactive parking object, at the parking position.
    static hole::SceneObject* MakeHidden(hole::SceneObject& original);
    // Whether `object` is one of the parked copies.
    static bool IsHidden(const hole::SceneObject& object);
    // The first line renderer of `object` and its descendants (inactive ones too) on or off.
    static void SetFirstLine(hole::SceneObject& object, bool enabled);
};
