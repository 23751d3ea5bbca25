#pragma once
// MovePath: the root of every level template. It names the path the hole follows in that level; a
// copy of the template brings along everything placed under it. No behaviour in play.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "paths/MovePathEditor.h"

class MovePath : public hole::Component {
public:
    // The hole's path in this level (taken by Player::InitLevel).
    hole::Ref<MovePathEditor> PlayerPath;
    // Show the level frame while the scene is edited, and in which colour.
    bool DrawLevelFrame = false;
    hole::Color GizmosFrameColor = hole::Color::White();

    static void Reflect(hole::TypeBuilder<MovePath>& t);
};
