#pragma once
// HandAnimation: the looping tap-and-hold tutorial hand of the main menu.
//
// One cycle, each step started by the completion of the previous scale tween:
//   press   — the ring vanishes; the hand squeezes to (1, 0.85, 1) in 0.01 s;
//   hold    — the ring fades to 70 % white (2.3 s) and grows to 1.1 (2 s); "tap and hold" lit;
//   release — the hand springs back, the ring vanishes; "release" lit; a 2-second pause.
// The cycle (4.01 s) runs for the object's lifetime.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace hole

class HandAnimation : public hole::Component {
public:
    hole::Ref<hole::Image> ImageHand;
    hole::Ref<hole::Image> ImageRound;
    hole::Ref<hole::Text> TapAndHold;
    hole::Ref<hole::Text> Release;

private:
    // Fixed at construction, not stored with the scene.
    hole::Color _whiteAlpha{1.0f, 1.0f, 1.0f, 0.0f};
    hole::Color _whiteAlphe2{1.0f, 1.0f, 1.0f, 0.7f};

public:
    hole::Color ColorTextEnabled = hole::Color::White();
    hole::Color ColorTextDisabled = hole::Color::White();

    static constexpr float kPressSeconds = 0.01f;
    static constexpr float kHoldFadeSeconds = 2.3f;
    static constexpr float kHoldGrowSeconds = 2.0f;
    static constexpr float kReleaseSeconds = 2.0f;

    static void Reflect(hole::TypeBuilder<HandAnimation>& t);

    // Starts the cycle.
    void Start() override;

private:
    // The three steps; each returns without going on when a reference is missing.
    void Press();
    void Hold();
    void Released();
};
