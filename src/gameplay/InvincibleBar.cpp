/*
 * Shows the remaining time as the object's local x scale, leaving y and z as the scene set them.
 */
#include "gameplay/InvincibleBar.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

void InvincibleBar::Start() {
    hole::Vector3 scale = transform().localScale();
    scale.x = 0.0f;
    transform().SetLocalScale(scale);
}

void InvincibleBar::ShowBar(float invincibleTime) {
    // An earlier shrink still running would go on writing x against the new one.
    hole::Tween::Kill(gameObject());
    hole::Vector3 scale = transform().localScale();
    scale.x = 1.0f;
    transform().SetLocalScale(scale);
    hole::Tween::ScaleX(gameObject(), 0.0f, invincibleTime).SetEase(hole::Ease::Linear);
}
