#pragma once
// A push button: a click (press and release on the button) invokes onClick, scene bindings first,
// then code listeners. Click() does what a user's click does, for code and tests.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hole {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // A click from code: invokes onClick when the button is interactable and active.
    void Click();

    void OnPointerClick(PointerEventData& data) override;
    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace hole
