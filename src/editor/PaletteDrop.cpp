/*
 * Runs the start and end of a palette placement on state that the calling tool owns. TwoStep holds
 * references, so BeginTwoStep writes straight into the tool's fields, and EndsTwoStep later reads
 * the same fields.
 */
#include "editor/PaletteDrop.h"

#include "debug/SwitchDebug.h"
#include "editor/PlacementVolumes.h"
#include "editor/SaveHandler.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/GuiEvent.h"

bool PaletteDrop::IsLeftMouseUp() {
    const hole::GuiEvent* event = hole::GuiEvent::current();
    return event && event->type == hole::GuiEventType::MouseUp && event->button == 0;
}

hole::SceneObject* PaletteDrop::BeginTwoStep(const TwoStep& state, SwitchDebug* palette,
                                             const hole::TemplateRef& templ) {
    state.placing = true;
    state.palette = palette;
    hole::SceneObject* copy = hole::Instantiate(templ);
    state.copy = copy;
    state.dropped = false;
    state.armed = false;
    // Read before the tool moves the copy. An offset of (0, 0.5, 0) and a hit at (3, 0, 2) give
    // (3, 0.5, 2).
    if (copy) state.offset = copy->transform().localPosition();
    return copy;
}

bool PaletteDrop::EndsTwoStep(const TwoStep& state) {
    return state.placing && state.dropped && state.armed && IsLeftMouseUp();
}

hole::SceneObject* PaletteDrop::Finish(const hole::Ref<SwitchDebug>& palette, bool& placing,
                                       const hole::Ref<hole::SceneObject>& copy) {
    // The switch and the flag are reset before the copy is checked, so a placement whose copy was
    // destroyed still ends.
    if (SwitchDebug* toggle = palette.get()) toggle->SwitchBool();
    placing = false;
    hole::SceneObject* object = copy.get();
    return object && !object->IsDestroyed() ? object : nullptr;
}

void PaletteDrop::Place(hole::SceneObject& copy, bool everyBox) {
    if (everyBox)
        PlacementVolumes::SetEveryBox(copy, true);
    else
        PlacementVolumes::SetFirstBox(copy, true);
    PlacementVolumes::SetFirstSphere(copy, true);
    if (SaveHandler* registry = SaveHandler::Instance.get()) registry->AddObject(&copy);
}
