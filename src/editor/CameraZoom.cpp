/*
 * Links the slider on the same object to the main camera's field of view: Start subscribes, and
 * each change notification then overwrites the angle.
 */
#include "editor/CameraZoom.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

void CameraZoom::Start() {
    if (hole::Slider* slider = GetComponent<hole::Slider>())
        slider->onValueChanged.AddListener(this, &CameraZoom::UpdateSlider);
}

void CameraZoom::UpdateSlider(float value) {
    // A slider value of 15 gives 75 degrees; without a main camera the change is dropped.
    if (hole::Camera* camera = hole::Camera::main()) camera->fieldOfView = value + kBaseFieldOfView;
}

void CameraZoom::Reflect(hole::TypeBuilder<CameraZoom>& t) {
    t.Method("UpdateSlider", &CameraZoom::UpdateSlider);
}
