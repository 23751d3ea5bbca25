/*
 * Enters the level's controller, hole and UI components in the registry passed in, each under its
 * class name. The calls use no results from one another, and the registry stays the caller's.
 */
#include "gameplay/RegisterGameplayTypes.h"

#include "gameplay/GameManager.h"
#include "gameplay/InputTarget.h"
#include "gameplay/InvincibleBar.h"
#include "gameplay/Player.h"
#include "gameplay/RestartButton.h"
#include "gameplay/UI.h"
#include "gameplay/UIProgression.h"
#include "platform/assets/TypeRegistry.h"

void RegisterGameplayTypes(hole::TypeRegistry& registry) {
    registry.Register<UI>("UI");
    registry.Register<UIProgression>("UIProgression");
    registry.Register<InvincibleBar>("InvincibleBar");
    registry.Register<InputTarget>("InputTarget");
    registry.Register<RestartButton>("RestartButton");
    registry.Register<Player>("Player");
    registry.Register<GameManager>("GameManager");
}
