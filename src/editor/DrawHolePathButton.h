#pragma once
// DrawHolePathButton: the button that starts a new hole path. A click toggles its panel switch (the
// palette goes away while drawing) and arms the hole path tool with that same switch, which the tool
// toggles back when the stroke ends.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class SwitchDebug;

class DrawHolePathButton : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<::SwitchDebug> SwitchDebug;  // the panel switch to toggle when drawing starts

    // --- engine hooks ------------------------------------------------------------------------------
    // First activation: a click on the own button calls onPressed.
    void Start() override;

    // Toggles the switch, then arms the hole path tool with it.
    void onPressed();

    static void Reflect(hole::TypeBuilder<DrawHolePathButton>& t);
};
