#pragma once
// The base of interactive widgets (Button, Toggle, Slider, InputField): takes the press, knows
// whether it is held, and ignores the pointer while not `interactable`.

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace hole {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;

    // Held down by the pointer right now.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override { pressed_ = false; }
    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    bool CanInteract() const { return interactable && isActiveAndEnabled() && !IsDestroyed(); }

private:
    bool pressed_ = false;
};

}  // namespace hole
