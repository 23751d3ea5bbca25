/*
 * Turns off the other lit toggles when one member comes on. Those calls pass false, and a toggle
 * going off does not notify its group, so this does not recurse.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

namespace hole {

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* other : gameObject().GetComponentsInChildren<Toggle>(true)) {
        // The nearest-group test leaves toggles of a nested group alone.
        if (other == &on || !other->isOn() || other->GetComponentInParent<ToggleGroup>() != this) continue;
        if (notify)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace hole
