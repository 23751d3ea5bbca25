#pragma once
// A set of toggles of which at most one is on: the toggles below the object that carries the group
// (their nearest group). Turning one on turns the others off, each raising its own onValueChanged
// (before the one turned on raises its own), so whatever they switch goes off too. With
// `allowSwitchOff` false a click on the toggle that is on leaves it on.

#include "platform/core/Component.h"

namespace hole {

template <class T>
class TypeBuilder;
class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = true;

    // Called by a member toggle that has just turned on: turns the group's other toggles off.
    void NotifyToggleOn(Toggle& on, bool notify);

    static void Reflect(TypeBuilder<ToggleGroup>& t);
};

}  // namespace hole
