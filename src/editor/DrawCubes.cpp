/*
 * Relays the toggle on the same object to the cube brush through SetEnabled, not the bare flag, so
 * each change also makes the next cube open a new stroke.
 */
#include "editor/DrawCubes.h"

#include "editor/DrawCubesHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

void DrawCubes::Start() {
    if (hole::Toggle* toggle = GetComponent<hole::Toggle>())
        toggle->onValueChanged.AddListener(this, &DrawCubes::Call);
}

void DrawCubes::Call(bool state) {
    if (DrawCubesHandler* handler = DrawCubesHandler::Instance.get()) handler->SetEnabled(state);
}

void DrawCubes::Reflect(hole::TypeBuilder<DrawCubes>& t) {
    t.Method("Call", &DrawCubes::Call);
}
