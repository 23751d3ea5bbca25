#pragma once
// CameraMovement: the editor view's pan toggle or its position-reset button.
//
// As a pan toggle (IsReset clear) it follows its toggle widget; while on, every mouse drag of the
// GUI pass moves the camera rig (the main camera's parent) across the ground plane, one world unit
// per GUI pixel: right drags towards +x, down drags towards -z (a drag that starts on a widget, such
// as the zoom slider, moves only the widget). As a reset button (IsReset set) a
// click puts the main camera back at the world position it had when the button first became active
// (the rig stays where it is, the rotation is not touched).

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class CameraMovement : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    bool IsReset = false;  // false: the pan toggle; true: the position-reset button

    // --- engine hooks ------------------------------------------------------------------------------
    // First activation: binds to the own toggle (pan) or button (reset; the camera's position is
    // taken now, so a reset button inside a panel that starts hidden takes it when first shown).
    void Start() override;
    // Pans the rig for each mouse drag while the pan toggle is on.
    void OnGUI() override;

    // --- controls ----------------------------------------------------------------------------------
    void ToggleSwitch(bool state);
    void ResetMovement();

    // --- state -------------------------------------------------------------------------------------
    bool isMoving() const { return _moveToggle; }
    hole::Vector3 basePosition() const { return _basePos; }

    static void Reflect(hole::TypeBuilder<CameraMovement>& t);

private:
    hole::Vector3 _basePos;
    bool _moveToggle = false;
    bool _dragStartedOnUi = false;
};
