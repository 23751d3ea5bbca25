#include "app/BuildScenes.h"

#include "levels/ValidatedScene.h"
#include "platform/assets/SceneFile.h"

namespace hole_app {

std::vector<hole::SceneManager::Entry> BuildSceneList() {
    return {
        {"startup", std::make_shared<hole::SceneFile>("scenes/startup.json")},
        // The game scene's level data is checked once it is built (levels, schemes, player paths).
        {"game", std::make_shared<ValidatedScene>(std::make_shared<hole::SceneFile>("scenes/game.json"))},
        {"editor", std::make_shared<hole::SceneFile>("scenes/editor.json")},
    };
}

}  // namespace hole_app
