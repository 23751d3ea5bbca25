/*
 * Erases registered objects under a held button, one per frame. Update finds a target near the
 * hit, takes it out of the registry, records it for undo and then destroys it. _strokeRecorded
 * spans the frames of a stroke, so that its erasures share one undo record.
 */
#include "editor/DrawDeliteHandler.h"

#include "editor/EditorPointer.h"
#include "editor/PlacedRemoval.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Input.h"

using hole::Vector3;

void DrawDeliteHandler::Awake() {
    Instance = this;
}

void DrawDeliteHandler::SetEnabled(bool value) {
    isEnabled = value;
}

hole::SceneObject* DrawDeliteHandler::FirstRegisteredNear(Vector3 point) {
    for (const hole::Ref<hole::SceneObject>& entry : SaveHandler::objects) {
        hole::SceneObject* object = entry.get();
        if (!object || object->IsDestroyed()) continue;
        // Measured to the object's position, not its surface. List order decides, not nearness: if
        // an object 0.9 away was registered before one 0.2 away, the farther one goes first.
        if (Vector3::Distance(object->transform().position(), point) < kEraseRadius) return object;
    }
    return nullptr;
}

void DrawDeliteHandler::Update() {
    if (!isEnabled || !hole::Input::GetMouseButton(0)) {
        // The widget test comes after this, so dragging across a widget with the button held does
        // not split the stroke.
        _strokeRecorded = false;
        return;
    }
    if (EditorPointer::IsOverUi()) return;
    const auto hit = EditorPointer::Cast();
    if (!hit) return;
    hole::SceneObject* target = FirstRegisteredNear(hit->point);
    SaveHandler* registry = SaveHandler::Instance.get();
    // A failed removal stops here, so neither the undo record nor Destroy sees an object the
    // registry did not give up.
    if (!target || !registry || !registry->RemoveObject(target)) return;
    if (UndoHandler* undo = UndoHandler::Instance.get()) {
        // The record starts afresh with a stroke's first erasure, not with its press: a press that
        // erases nothing keeps the last stroke undoable.
        if (!_strokeRecorded) undo->StartMultipleDeliteEvent();
        undo->AddMultipleDeliteEvent(target);
    }
    _strokeRecorded = true;
    PlacedRemoval::Destroy(*target);
}

void DrawDeliteHandler::Reflect(hole::TypeBuilder<DrawDeliteHandler>& t) {
    t.Method("SetEnabled", &DrawDeliteHandler::SetEnabled);
}
