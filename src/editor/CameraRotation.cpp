/*
 * Turns the main camera around its parent rig, or restores its starting angles when Reset is set.
 * Pointer events set IsPressed, and Update calls UpdateSlider each frame while it holds; the
 * button's click calls the same method.
 */
#include "editor/CameraRotation.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

using hole::Vector3;

void CameraRotation::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &CameraRotation::UpdateSlider);
    // These angles are what a Reset button restores, so they are read before any press on this
    // button is handled.
    if (hole::Camera* camera = hole::Camera::main()) rotation = camera->transform().eulerAngles();
}

void CameraRotation::Update() {
    if (IsPressed) UpdateSlider();
}

void CameraRotation::OnPointerDown(hole::PointerEventData& /*data*/) {
    IsPressed = true;
}

void CameraRotation::OnPointerUp(hole::PointerEventData& /*data*/) {
    IsPressed = false;
}

// Opposite sides give opposite axes, so Left undoes a step of Right, and Top one of Bottom.
Vector3 CameraRotation::AxisOf(Side side) {
    switch (side) {
        case Side::Top:
            return Vector3::Left();
        case Side::Left:
            return Vector3::Up();
        case Side::Right:
            return Vector3::Down();
        case Side::Bottom:
            return Vector3::Right();
    }
    return Vector3::Zero();
}

void CameraRotation::UpdateSlider() {
    hole::Camera* camera = hole::Camera::main();
    if (!camera) return;
    hole::Transform& view = camera->transform();
    // Reset ignores the side and sets angles only; the position reached by orbiting stays.
    if (Reset) {
        view.SetEulerAngles(rotation);
        return;
    }
    // The camera swings about the rig; without a rig there is nothing to orbit.
    if (hole::Transform* rig = view.parent()) view.RotateAround(rig->position(), AxisOf(sides), kStepDegrees);
}

void CameraRotation::Reflect(hole::TypeBuilder<CameraRotation>& t) {
    t.Field("sides", &CameraRotation::sides)
        .Field("Reset", &CameraRotation::Reset)
        .Method("UpdateSlider", &CameraRotation::UpdateSlider);
}
