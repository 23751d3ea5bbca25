#include "gameplay/InvincibleBar.h"

#include "platform/core/SceneObject.h"

void InvincibleBar::Start() {
    hole::Vector3 scale = transform().localScale();
    scale.x = 0.0f;
    transform().SetLocalScale(scale);
}

void InvincibleBar::ShowBar(float /*invincibleTime*/) {
    hole::Vector3 scale = transform().localScale();
    scale.x = 1.0f;
    transform().SetLocalScale(scale);
}
