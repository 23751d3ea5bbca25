/*
 * Passes the state of the toggle on the same object to the erase brush by writing its flag
 * directly; a change that finds no brush instance is not kept for later.
 */
#include "editor/DrawDeliteButton.h"

#include "editor/DrawDeliteHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

void DrawDeliteButton::Start() {
    if (hole::Toggle* toggle = GetComponent<hole::Toggle>())
        toggle->onValueChanged.AddListener(this, &DrawDeliteButton::Call);
}

void DrawDeliteButton::Call(bool value) {
    if (DrawDeliteHandler* handler = DrawDeliteHandler::Instance.get()) handler->isEnabled = value;
}

void DrawDeliteButton::Reflect(hole::TypeBuilder<DrawDeliteButton>& t) {
    t.Method("Call", &DrawDeliteButton::Call);
}
