#include "gameplay/FollowPosition.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"

void FollowPosition::Reflect(hole::TypeBuilder<FollowPosition>& t) {
    t.Field("offset", &FollowPosition::offset).Field("targetObject", &FollowPosition::targetObject);
}

void FollowPosition::Update() {
    hole::SceneObject* target = targetObject.get();
    if (!target || target->IsDestroyed()) return;
    transform().SetPosition(target->transform().position() + offset);
}
