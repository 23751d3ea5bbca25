/*
 * Starts hole path drawing from a click on the button of the same object, handing the panel switch
 * over to the drawing tool.
 */
#include "editor/DrawHolePathButton.h"

#include "debug/SwitchDebug.h"
#include "editor/DrawHolePathHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

void DrawHolePathButton::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &DrawHolePathButton::onPressed);
}

void DrawHolePathButton::onPressed() {
    ::SwitchDebug* panelSwitch = SwitchDebug.get();
    // The toggle comes before StartDraw, so the tool starts with the panel already switched; a
    // null switch skips only the toggle.
    if (panelSwitch) panelSwitch->SwitchBool();
    if (DrawHolePathHandler* handler = DrawHolePathHandler::Instance.get()) handler->StartDraw(panelSwitch);
}

void DrawHolePathButton::Reflect(hole::TypeBuilder<DrawHolePathButton>& t) {
    t.Field("SwitchDebug", &DrawHolePathButton::SwitchDebug)
        .Method("onPressed", &DrawHolePathButton::onPressed);
}
