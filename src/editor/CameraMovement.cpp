/*
 * Pans or resets the editor view, with IsReset choosing the role. Start binds either the toggle,
 * whose state lets OnGUI move the camera's parent rig, or the button, whose click puts the camera
 * itself back at the position saved in Start.
 */
#include "editor/CameraMovement.h"

#include "editor/EditorPointer.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiEvent.h"
#include "platform/ui/Toggle.h"

void CameraMovement::Start() {
    if (!IsReset) {
        if (hole::Toggle* toggle = GetComponent<hole::Toggle>())
            toggle->onValueChanged.AddListener(this, &CameraMovement::ToggleSwitch);
        return;
    }
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &CameraMovement::ResetMovement);
    // Saved once, in world space; ResetMovement writes back this same value however often it is
    // clicked.
    if (hole::Camera* camera = hole::Camera::main()) _basePos = camera->transform().position();
}

void CameraMovement::ToggleSwitch(bool state) {
    _moveToggle = state;
}

void CameraMovement::ResetMovement() {
    if (hole::Camera* camera = hole::Camera::main()) camera->transform().SetPosition(_basePos);
}

void CameraMovement::OnGUI() {
    if (IsReset || !_moveToggle) return;
    const hole::GuiEvent* event = hole::GuiEvent::current();
    if (!event) return;
    // A drag that starts on a widget belongs to it: moving the zoom slider must not throw the view
    // across the level.
    if (event->type == hole::GuiEventType::MouseDown) _dragStartedOnUi = EditorPointer::IsOverUi();
    // The answer from the press holds until the next press, so a drag that began on a widget stays
    // ignored after the pointer leaves it.
    if (event->type != hole::GuiEventType::MouseDrag || _dragStartedOnUi) return;
    hole::Camera* camera = hole::Camera::main();
    hole::Transform* rig = camera ? camera->transform().parent() : nullptr;
    if (!rig) return;
    // GUI pixels grow downwards: a drag down pulls the view towards -z.
    rig->SetPosition(rig->position() + hole::Vector3(event->delta.x, 0.0f, -event->delta.y));
}

void CameraMovement::Reflect(hole::TypeBuilder<CameraMovement>& t) {
    t.Field("IsReset", &CameraMovement::IsReset)
        .Method("ToggleSwitch", &CameraMovement::ToggleSwitch)
        .Method("ResetMovement", &CameraMovement::ResetMovement);
}
