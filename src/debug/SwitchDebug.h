#pragma once
// SwitchDebug: the switch on a button that shows and hides one panel (the tuning panel, the editor's
// palette). Opening or closing it also closes the panels of the switches listed in OtherPanels, so
// at most one of a group is open. Every switch starts closed. An optional OnMark (the button's
// highlight) shows exactly while the panel is open, so the button reads as on.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class SwitchDebug : public hole::Component {
public:
    // The panel is shown; false at creation (not stored with the scene).
    bool isDebugEnabled = false;

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> DebugPanel;          // the panel this switch shows and hides
    std::vector<hole::Ref<SwitchDebug>> OtherPanels;  // closed whenever this switch updates
    hole::Ref<hole::SceneObject> OnMark;              // shown while the panel is open (may be unset)

    // --- engine hooks ------------------------------------------------------------------------------
    // First activation: a click on the own button flips the switch; then the panel is brought in
    // line with the flag.
    void Start() override;

    // --- switching ---------------------------------------------------------------------------------
    // Shows or hides the panel by the flag, then closes every entry of OtherPanels, in order.
    void UpdatePanel();
    // Flips the flag, then UpdatePanel.
    void SwitchBool();
    // Closes this switch's panel if it is open; leaves its own OtherPanels alone.
    void SwitchIfEnabledBool();

    static void Reflect(hole::TypeBuilder<SwitchDebug>& t);

private:
    // Shows or hides the panel and the button's mark by the flag.
    void ShowState();
};
