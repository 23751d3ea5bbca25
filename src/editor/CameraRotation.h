#pragma once
// CameraRotation: an orbit button of the editor view, or the button that restores the camera's
// starting rotation.
//
// An orbit button turns the main camera about the camera rig's world position by 1 degree in every
// frame while the pointer holds it down, and once more for the click that the release over it gives;
// the step does not depend on the frame time. The axis is a world axis chosen by `sides`. A reset
// button (Reset set) gives the camera back the rotation it had when the button first became active
// and leaves its position where the orbits took it.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/PointerEvents.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class CameraRotation : public hole::Component,
                       public hole::IPointerDownHandler,
                       public hole::IPointerUpHandler {
public:
    enum class Side : int { Top = 0, Left = 1, Right = 2, Bottom = 3 };
    // Degrees of one orbit step.
    static constexpr float kStepDegrees = 1.0f;

    bool IsPressed = false;  // the pointer is down on the button

    // --- stored with the scene ---------------------------------------------------------------------
    Side sides = Side::Top;  // the direction this button orbits
    bool Reset = false;      // restores the starting rotation instead of orbiting

    // The camera's rotation when the button first became active, Euler degrees (each 0..360).
    hole::Vector3 rotation;

    // --- engine hooks ------------------------------------------------------------------------------
    // First activation: the own button's click calls UpdateSlider; the camera's rotation is taken.
    void Start() override;
    void Update() override;
    void OnPointerDown(hole::PointerEventData& data) override;
    void OnPointerUp(hole::PointerEventData& data) override;

    // One orbit step, or the reset.
    void UpdateSlider();

    // The world axis an orbit of `side` turns about: Top left, Left up, Right down, Bottom right.
    static hole::Vector3 AxisOf(Side side);

    static void Reflect(hole::TypeBuilder<CameraRotation>& t);
};
