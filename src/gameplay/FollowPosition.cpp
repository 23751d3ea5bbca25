/*
 * Places the object at its target's position plus an offset on each update, and draws that
 * relation as an editor line.
 */
#include "gameplay/FollowPosition.h"

#include "platform/render/Gizmos.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"

void FollowPosition::Reflect(hole::TypeBuilder<FollowPosition>& t) {
    t.Field("offset", &FollowPosition::offset).Field("targetObject", &FollowPosition::targetObject);
}

void FollowPosition::OnDrawGizmosSelected() {
    const hole::Vector3 position = transform().position();
    hole::Gizmos::SetColor(hole::Color(1.0f, 0.0f, 1.0f, 1.0f));
    // The inverse of Update: at y 12 with a y offset of 10, the line ends at y 2.
    hole::Gizmos::DrawLine(position, position - offset);
}

void FollowPosition::Update() {
    hole::SceneObject* target = targetObject.get();
    if (!target || target->IsDestroyed()) return;
    transform().SetPosition(target->transform().position() + offset);
}
