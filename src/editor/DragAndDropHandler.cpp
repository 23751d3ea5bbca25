#include "editor/DragAndDropHandler.h"

#include "debug/SwitchDebug.h"
#include "editor/EditorPointer.h"
#include "editor/PlacementVolumes.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/GuiEvent.h"

void DragAndDropHandler::Awake() {
    Instance = this;
}

void DragAndDropHandler::SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ) {
    _needToEnable = true;
    _ref = obj;
    hole::SceneObject* copy = hole::Instantiate(templ);
    cubeTemplate = templ;
    _cubeInstance = copy;
    if (!copy) return;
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
    const hole::GuiEvent* event = hole::GuiEvent::current();
    if (!_needToEnable || !event || event->type != hole::GuiEventType::MouseUp || event->button != 0) return;
    if (SwitchDebug* palette = _ref.get()) palette->SwitchBool();
    _needToEnable = false;
    hole::SceneObject* copy = _cubeInstance.get();
    if (!copy || copy->IsDestroyed()) return;
    PlacementVolumes::SetFirstBox(*copy, true);
    PlacementVolumes::SetFirstSphere(*copy, true);
    if (SaveHandler* registry = SaveHandler::Instance.get()) registry->AddObject(copy);
    if (UndoHandler* undo = UndoHandler::Instance.get()) undo->RegisterEvent(copy);
}

void DragAndDropHandler::Reflect(hole::TypeBuilder<DragAndDropHandler>&) {}
