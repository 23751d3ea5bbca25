/*
 * Registers the start-up loading screen and the restart-and-load button under two similar but
 * distinct names.
 */
#include "gameplay/RegisterSceneLoadingTypes.h"

#include "gameplay/LoadScene.h"
#include "gameplay/LoadingScene.h"
#include "platform/assets/TypeRegistry.h"

void RegisterSceneLoadingTypes(hole::TypeRegistry& registry) {
    registry.Register<LoadingScene>("LoadingScene");
    registry.Register<LoadScene>("LoadScene");
}
