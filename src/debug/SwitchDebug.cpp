/*
 * Keeps a panel, its button mark and an open flag in step. A click runs SwitchBool, which flips
 * the flag and calls UpdatePanel; that shows the new state and closes the listed switches.
 */
#include "debug/SwitchDebug.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

void SwitchDebug::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &SwitchDebug::SwitchBool);
    UpdatePanel();
}

void SwitchDebug::ShowState() {
    if (hole::SceneObject* panel = DebugPanel.get()) panel->SetActive(isDebugEnabled);
    if (hole::SceneObject* mark = OnMark.get()) mark->SetActive(isDebugEnabled);
}

void SwitchDebug::UpdatePanel() {
    ShowState();
    for (const hole::Ref<SwitchDebug>& other : OtherPanels) {
        if (SwitchDebug* s = other.get()) s->SwitchIfEnabledBool();
    }
}

void SwitchDebug::SwitchBool() {
    isDebugEnabled = !isDebugEnabled;
    UpdatePanel();
}

void SwitchDebug::SwitchIfEnabledBool() {
    if (!isDebugEnabled) return;
    isDebugEnabled = false;
    // Only ShowState is called: with two switches listing each other, UpdatePanel here would go
    // back and close the one just opened.
    ShowState();
}

void SwitchDebug::Reflect(hole::TypeBuilder<SwitchDebug>& t) {
    t.Field("DebugPanel", &SwitchDebug::DebugPanel)
        .Field("OtherPanels", &SwitchDebug::OtherPanels)
        .Field("OnMark", &SwitchDebug::OnMark)
        .Method("SwitchBool", &SwitchDebug::SwitchBool)
        .Method("UpdatePanel", &SwitchDebug::UpdatePanel)
        .Method("SwitchIfEnabledBool", &SwitchDebug::SwitchIfEnabledBool);
}
