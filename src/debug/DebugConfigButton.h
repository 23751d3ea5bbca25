#pragma once
// DebugConfigButton: a preset button of the tuning panel. A click writes its stored set of values
// into the scene's panel at once.

#include "debug/DebugPanel.h"
#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class DebugConfigButton : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    DebugPanel::GameDebugConfig config;

    // First activation: a click on the own button applies the preset.
    void Start() override;
    // Hands the preset to the scene's first active panel (nothing without one).
    void ApplyConfig();

    static void Reflect(hole::TypeBuilder<DebugConfigButton>& t);
};
