/*
 * Keeps two menus mutually exclusive and publishes the component through a static reference, which
 * is set in Awake.
 */
#include "gameplay/UI.h"

#include "gameplay/UIProgression.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"

void UI::Awake() {
    Instance = this;
}

void UI::OpenUI(UiType type) {
    hole::SceneObject* mainMenu = MainMenu.get();
    hole::SceneObject* inGameMenu = InGameMenu.get();
    // Both menus must be present before either is touched, so a missing one cannot leave the
    // switch half done.
    if (!mainMenu || !inGameMenu) return;
    mainMenu->SetActive(type == UiType::MainMenu);
    inGameMenu->SetActive(type == UiType::InGameMenu);
}

void UI::Reflect(hole::TypeBuilder<UI>& t) {
    t.Field("MainMenu", &UI::MainMenu)
        .Field("InGameMenu", &UI::InGameMenu)
        .Field("Progression", &UI::Progression);
}
