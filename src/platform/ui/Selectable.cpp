/*
 * Tracks whether the widget is held: a press counts only while it can interact, but a release
 * always clears it.
 */
#include "platform/ui/Selectable.h"

namespace hole {

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (CanInteract()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    pressed_ = false;
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
}

}  // namespace hole
