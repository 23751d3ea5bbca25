#include "paths/DrawPlayerMovePath.h"

#include "gameplay/Player.h"
#include "platform/assets/TypeRegistry.h"

void DrawPlayerMovePath::OnStart() {
    _allSprites.clear();
    _player = GetComponent<Player>();
    started_ = true;
}

void DrawPlayerMovePath::Reflect(hole::TypeBuilder<DrawPlayerMovePath>& t) {
    t.Field("ArrowSprite", &DrawPlayerMovePath::ArrowSprite).Field("startF", &DrawPlayerMovePath::startF);
}
