#pragma once
// CameraZoom: the editor view's zoom slider. The main camera's vertical field of view is the
// slider's value plus 60 degrees, so the slider's range (scene data) sets how far it zooms out.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class CameraZoom : public hole::Component {
public:
    // The field of view at the slider's value 0, in degrees.
    static constexpr float kBaseFieldOfView = 60.0f;

    // First activation: the own slider's changes call UpdateSlider.
    void Start() override;
    void UpdateSlider(float value);

    static void Reflect(hole::TypeBuilder<CameraZoom>& t);
};
