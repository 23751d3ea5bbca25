/*
 * Switches the physics parts of an object for the editor's tools. Each helper searches the object
 * and does nothing when the part is not there, so callers need no checks of their own.
 */
#include "editor/PlacementVolumes.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

void PlacementVolumes::MakeFirstBodyKinematic(hole::SceneObject& object) {
    if (hole::Rigidbody* body = object.GetComponentInChildren<hole::Rigidbody>()) body->SetIsKinematic(true);
}

// Only the first box goes off here. An object with three boxes keeps two of them on, so a tool
// that needs them all off also calls SetEveryBox.
void PlacementVolumes::BeginPlacing(hole::SceneObject& object) {
    MakeFirstBodyKinematic(object);
    SetFirstBox(object, false);
    SetFirstSphere(object, false);
}

void PlacementVolumes::SetFirstBox(hole::SceneObject& object, bool enabled) {
    if (hole::BoxCollider* box = object.GetComponentInChildren<hole::BoxCollider>()) box->SetEnabled(enabled);
}

void PlacementVolumes::SetFirstSphere(hole::SceneObject& object, bool enabled) {
    if (hole::SphereCollider* sphere = object.GetComponentInChildren<hole::SphereCollider>())
        sphere->SetEnabled(enabled);
}

void PlacementVolumes::SetEveryBox(hole::SceneObject& object, bool enabled) {
    for (hole::BoxCollider* box : object.GetComponentsInChildren<hole::BoxCollider>())
        box->SetEnabled(enabled);
}
