#pragma once
// MovePath: the root of every level template. It names the path the hole follows in that level; a
// copy of the template brings along everything placed under it. No behaviour in play; with overlays
// on it draws the level frame, the ground the camera shows whole.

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

    // Half the frame's size along the world x and z axes, and its height.
    static constexpr float kFrameHalfWidth = 6.666667f;
    static constexpr float kFrameHalfDepth = 8.33333f;
    static constexpr float kFrameHeight = 1.0f;

    // Overlay colour GizmosFrameColor, then (with DrawLevelFrame) the frame: an axis-aligned box
    // around the object's position, whatever its rotation.
    void OnDrawGizmos() override;
    // The box on the bottom corners p1..p4: bottom edges, the edges raised by `height` along the
    // world up axis, and the top edges, in the overlay colour.
    static void DrawQuad(hole::Vector3 p1, hole::Vector3 p2, hole::Vector3 p3, hole::Vector3 p4,
                         float height);

    static void Reflect(hole::TypeBuilder<MovePath>& t);
};
