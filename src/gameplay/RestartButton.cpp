/*
 * Ties a click on the object's button to a scene reload through GameManager's static call, so no
 * manager reference is needed here.
 */
#include "gameplay/RestartButton.h"

#include "gameplay/GameManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

void RestartButton::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &RestartButton::Restart);
}

void RestartButton::Restart() {
    GameManager::ReloadActiveScene();
}

void RestartButton::Reflect(hole::TypeBuilder<RestartButton>& t) {
    t.Method("Restart", &RestartButton::Restart);
}
