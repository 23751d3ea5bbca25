/*
 * Turns a pointer click or a call from code into onClick, if CanInteract() allows it.
 */
#include "platform/ui/Button.h"

namespace hole {

void Button::Click() {
    if (CanInteract()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Click();
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

}  // namespace hole
