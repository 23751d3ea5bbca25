/*
 * Passes the state of the toggle on the same object to the click-delete tool by writing its flag
 * directly; without a tool instance the change has no effect.
 */
#include "editor/DeliteObject.h"

#include "editor/DeliteHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

void DeliteObject::Start() {
    if (hole::Toggle* toggle = GetComponent<hole::Toggle>())
        toggle->onValueChanged.AddListener(this, &DeliteObject::Call);
}

void DeliteObject::Call(bool value) {
    if (DeliteHandler* handler = DeliteHandler::Instance.get()) handler->isEnabled = value;
}

void DeliteObject::Reflect(hole::TypeBuilder<DeliteObject>& t) {
    t.Method("Call", &DeliteObject::Call);
}
