/*
 * Switches a state on and off, keeping the check mark and any group above in step with it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace hole {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    // The state is stored before the group runs listeners of other toggles, so a nested
    // SetIsOn(true) on this toggle returns at once.
    if (ToggleGroup* group = Group(); group && isOn_) group->NotifyToggleOn(*this, true);
    onValueChanged.Invoke(isOn_);
}

// No early return: the graphic is refreshed even for an equal value, and group members go off
// silently too.
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
    if (ToggleGroup* group = Group(); group && isOn_) group->NotifyToggleOn(*this, false);
}

ToggleGroup* Toggle::Group() const {
    return GetComponentInParent<ToggleGroup>();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (!CanInteract()) return;
    const ToggleGroup* group = Group();
    // Limits clicks only; code can still switch the last toggle off.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace hole
