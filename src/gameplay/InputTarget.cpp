/*
 * Passes presses and releases to the current game manager without their pointer data; with no
 * manager, they are dropped.
 */
#include "gameplay/InputTarget.h"

#include "gameplay/GameManager.h"

void InputTarget::OnPointerDown(hole::PointerEventData& /*data*/) {
    if (GameManager* manager = GameManager::Instance.get()) manager->HandleInputDown();
}

void InputTarget::OnPointerUp(hole::PointerEventData& /*data*/) {
    if (GameManager* manager = GameManager::Instance.get()) manager->HandleInputUp();
}
