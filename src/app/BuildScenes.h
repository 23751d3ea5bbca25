#pragma once
// The build's scene list: index → scene file. Scene 0 is the start-up scene, 1 the game, 2 the editor.

#include <vector>

#include "platform/core/SceneManager.h"

namespace hole_app {

std::vector<hole::SceneManager::Entry> BuildSceneList();

}  // namespace hole_app
