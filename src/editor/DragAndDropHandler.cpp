/*
 * Carries one palette placement from press to drop. SetPressed makes the copy and raises
 * _needToEnable, Update moves the copy while that flag is up, and OnGUI passes flag, switch and
 * copy to PaletteDrop before recording the result for undo.
 */
#include "editor/DragAndDropHandler.h"

#include "debug/SwitchDebug.h"
#include "editor/EditorPointer.h"
#include "editor/PaletteDrop.h"
#include "editor/PlacementVolumes.h"
#include "editor/UndoHandler.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"

void DragAndDropHandler::Awake() {
    Instance = this;
}

void DragAndDropHandler::SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ) {
    _needToEnable = true;
    _ref = obj;
    hole::SceneObject* copy = hole::Instantiate(templ);
    cubeTemplate = templ;
    _cubeInstance = copy;
    // Flag and switch are already set here, so a failed copy still reaches Finish at the next
    // mouse-up.
    if (!copy) return;
    // Must be read before Update first moves the copy, because its position holds the template's
    // offset only until then.
    _offset = copy->transform().localPosition();
    PlacementVolumes::BeginPlacing(*copy);
}

void DragAndDropHandler::Update() {
    if (!_needToEnable) return;
    hole::SceneObject* copy = _cubeInstance.get();
    if (!copy) return;
    if (const auto hit = EditorPointer::Cast()) copy->transform().SetPosition(hit->point + _offset);
}

void DragAndDropHandler::OnGUI() {
    if (!_needToEnable || !PaletteDrop::IsLeftMouseUp()) return;
    hole::SceneObject* copy = PaletteDrop::Finish(_ref, _needToEnable, _cubeInstance);
    if (!copy) return;
    PaletteDrop::Place(*copy, false);
    if (UndoHandler* undo = UndoHandler::Instance.get()) undo->RegisterEvent(copy);
}

void DragAndDropHandler::Reflect(hole::TypeBuilder<DragAndDropHandler>&) {}
