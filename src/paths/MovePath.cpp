/*
 * Draws a level's frame as a wire box of twelve lines and registers the fields stored with the
 * level's root.
 */
#include "paths/MovePath.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Gizmos.h"

using hole::Gizmos;
using hole::Vector3;

void MovePath::OnDrawGizmos() {
    // The colour is set even when no frame is drawn: shapes drawn after it on this object take it.
    Gizmos::SetColor(GizmosFrameColor);
    if (!DrawLevelFrame) return;
    const Vector3 c = transform().position();
    const Vector3 a(kFrameHalfWidth, 0.0f, 0.0f);
    const Vector3 b(0.0f, 0.0f, kFrameHalfDepth);
    // The corners run round the perimeter, because DrawQuad joins neighbours; another order would
    // draw diagonals. The box measures about 13.33 by 16.67 units.
    DrawQuad(c - a + b, c + a + b, c + a - b, c - a - b, kFrameHeight);
}

void MovePath::DrawQuad(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, float height) {
    const Vector3 corners[4] = {p1, p2, p3, p4};
    const Vector3 up(0.0f, height, 0.0f);
    // The modulo closes the loop by joining corner 3 to corner 0.
    for (int i = 0; i < 4; ++i) Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
    for (const Vector3& corner : corners) Gizmos::DrawLine(corner, corner + up);
    for (int i = 0; i < 4; ++i) Gizmos::DrawLine(corners[i] + up, corners[(i + 1) % 4] + up);
}

void MovePath::Reflect(hole::TypeBuilder<MovePath>& t) {
    t.Field("PlayerPath", &MovePath::PlayerPath)
        .Field("DrawLevelFrame", &MovePath::DrawLevelFrame)
        .Field("GizmosFrameColor", &MovePath::GizmosFrameColor);
}
