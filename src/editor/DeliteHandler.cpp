/*
 * Turns a mouse press into the removal of one registered object. Update narrows the press down
 * through the tool's flag, the widgets, the ray, the placed root and the registry, and the first
 * test that fails ends the frame with nothing changed.
 */
#include "editor/DeliteHandler.h"

#include "editor/EditorPointer.h"
#include "editor/PlacedRemoval.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "paths/EnemyTrain.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Input.h"

void DeliteHandler::Awake() {
    Instance = this;
}

void DeliteHandler::SetEnabled(bool value) {
    isEnabled = value;
}

hole::SceneObject* DeliteHandler::PlacedRootOf(const hole::Collider& hit) {
    hole::SceneObject* object = hit.gameObject().parentObject();
    if (object && object->GetComponent<EnemyTrain>()) object = object->parentObject();
    return object;
}

void DeliteHandler::Update() {
    if (!isEnabled || !hole::Input::GetMouseButtonDown(0)) return;
    if (EditorPointer::IsOverUi()) return;
    const auto hit = EditorPointer::Cast();
    if (!hit || !hit->collider) return;
    hole::SceneObject* placed = PlacedRootOf(*hit->collider);
    SaveHandler* registry = SaveHandler::Instance.get();
    if (!placed || !registry || !registry->Contains(placed)) return;
    // The registry and the undo record both take the object's pointer, so they are served while it
    // still stands; Destroy has to stay last.
    registry->RemoveObject(placed);
    if (UndoHandler* undo = UndoHandler::Instance.get()) undo->AddDeliteEvent(placed);
    PlacedRemoval::Destroy(*placed);
}

void DeliteHandler::Reflect(hole::TypeBuilder<DeliteHandler>& t) {
    t.Method("SetEnabled", &DeliteHandler::SetEnabled);
}
