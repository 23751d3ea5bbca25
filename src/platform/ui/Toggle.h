#pragma once
// An on/off switch: a click flips isOn. onValueChanged fires exactly when isOn changes, by a click
// or by SetIsOn; setting the value it already has fires nothing, and the value a scene file gives
// fires nothing. `graphic` (a check mark) is shown while on. Below an object with a ToggleGroup,
// turning on turns the group's other toggles off.

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hole {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Sets the value without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override { ShowGraphic(); }
    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void ShowGraphic();
    ToggleGroup* Group() const;  // the nearest group above, if any
    bool isOn_ = false;
};

}  // namespace hole
