#pragma once
// InputTarget: the UI element that receives the player's touches and hands them to the game manager.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class InputTarget : public hole::Component, public hole::IPointerDownHandler, public hole::IPointerUpHandler {
public:
    // GameManager::HandleInputDown.
    void OnPointerDown(hole::PointerEventData& data) override;
    // GameManager::HandleInputUp.
    void OnPointerUp(hole::PointerEventData& data) override;

    static void Reflect(hole::TypeBuilder<InputTarget>&) {}
};
