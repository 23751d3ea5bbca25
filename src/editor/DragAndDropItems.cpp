/*
 * Starts a placement when a palette item is pressed. The three item classes share StartPlacement
 * and differ in the handler type they name and the template they hold; the event data is not used.
 */
#include "editor/DragAndDropItems.h"

#include "debug/SwitchDebug.h"
#include "editor/DragAndDropHandler.h"
#include "editor/DragAndDropMoveCubeHandler.h"
#include "editor/TrainHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"

namespace {

// Handler must offer a static Instance reference and a SetPressed that takes the switch and the
// template.
template <class Handler>
void StartPlacement(const hole::Ref<SwitchDebug>& palette, const hole::TemplateRef& templ) {
    // The two steps are independent: with no handler instance the switch still toggles, and with
    // no switch the handler is still called, with null.
    if (Handler* handler = Handler::Instance.get()) handler->SetPressed(palette.get(), templ);
    if (SwitchDebug* s = palette.get()) s->SwitchBool();
}

}  // namespace

void DragAndDropCube::OnPointerDown(hole::PointerEventData& /*data*/) {
    StartPlacement<DragAndDropHandler>(SwitchDebug, template_);
}

void DragAndDropMoveCube::OnPointerDown(hole::PointerEventData& /*data*/) {
    StartPlacement<DragAndDropMoveCubeHandler>(SwitchDebug, CubeTemplate);
}

void DragAndDropTrain::OnPointerDown(hole::PointerEventData& /*data*/) {
    StartPlacement<TrainHandler>(SwitchDebug, CubeTemplate);
}

void DragAndDropCube::Reflect(hole::TypeBuilder<DragAndDropCube>& t) {
    // The member has an underscore because template is a C++ keyword; the string keeps the stored
    // name.
    t.Field("SwitchDebug", &DragAndDropCube::SwitchDebug).Field("template", &DragAndDropCube::template_);
}

void DragAndDropMoveCube::Reflect(hole::TypeBuilder<DragAndDropMoveCube>& t) {
    t.Field("SwitchDebug", &DragAndDropMoveCube::SwitchDebug)
        .Field("CubeTemplate", &DragAndDropMoveCube::CubeTemplate);
}

void DragAndDropTrain::Reflect(hole::TypeBuilder<DragAndDropTrain>& t) {
    t.Field("SwitchDebug", &DragAndDropTrain::SwitchDebug)
        .Field("CubeTemplate", &DragAndDropTrain::CubeTemplate);
}
