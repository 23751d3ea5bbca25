/*
 * Connects a click on the object's own button to the scene's DebugPanel, which receives the stored
 * preset.
 */
#include "debug/DebugConfigButton.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

void DebugConfigButton::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &DebugConfigButton::ApplyConfig);
}

// The panel is looked up on each click, so no pointer to it outlives a scene change.
void DebugConfigButton::ApplyConfig() {
    if (DebugPanel* panel = hole::Engine::Get().FindObjectOfType<DebugPanel>()) panel->ApplyConfig(config);
}

void DebugConfigButton::Reflect(hole::TypeBuilder<DebugConfigButton>& t) {
    t.Field("config", &DebugConfigButton::config).Method("ApplyConfig", &DebugConfigButton::ApplyConfig);
}
