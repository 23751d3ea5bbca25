#include "app/BuildScenes.h"

#include "platform/assets/SceneFile.h"

namespace hole_app {

std::vector<hole::SceneManager::Entry> BuildSceneList() {
    return {
        {"startup", std::make_shared<hole::SceneFile>("scenes/startup.json")},
        {"game", std::make_shared<hole::SceneFile>("scenes/game.json")},
        {"editor", std::make_shared<hole::SceneFile>("scenes/editor.json")},
    };
}

}  // namespace hole_app
