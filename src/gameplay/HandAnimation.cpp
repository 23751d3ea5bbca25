/*
 * Runs an endless loop in which each step starts a scale tween and that tween's completion calls
 * the next step. No field records the current step; the pending tween is the only state. Start is
 * the one entry from outside the loop, so a step that returns early for a missing image ends the
 * animation for good.
 */
#include "gameplay/HandAnimation.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void HandAnimation::Reflect(hole::TypeBuilder<HandAnimation>& t) {
    t.Field("ImageHand", &HandAnimation::ImageHand)
        .Field("ImageRound", &HandAnimation::ImageRound)
        .Field("TapAndHold", &HandAnimation::TapAndHold)
        .Field("Release", &HandAnimation::Release)
        .Field("ColorTextEnabled", &HandAnimation::ColorTextEnabled)
        .Field("ColorTextDisabled", &HandAnimation::ColorTextDisabled);
}

void HandAnimation::Start() {
    Press();
}

// The step callbacks are linked to this component, so a destroyed hand stops cycling.

void HandAnimation::Press() {
    hole::Image* hand = ImageHand.get();
    hole::Image* round = ImageRound.get();
    if (!hand || !round) return;
    round->transform().SetLocalScale(hole::Vector3::Zero());
    // Hold only fades towards its target, so the ring must be fully transparent here or later
    // cycles would show no fade.
    round->color = _whiteAlpha;
    hole::Tween::Scale(hand->gameObject(), hole::Vector3{1.0f, 0.85f, 1.0f}, kPressSeconds)
        .SetLink(*this)
        .OnComplete([this] { Hold(); });
}

void HandAnimation::Hold() {
    hole::Image* round = ImageRound.get();
    if (!round) return;
    // The fade outlasts the growth by 0.3 s and so runs on into the release step, where the ring
    // is at zero scale. It ends well before the next press resets the colour. It is linked to the
    // ring because its callbacks use the ring's pointer.
    hole::Tween::To(
        round->gameObject(), [round] { return round->color; }, [round](hole::Color c) { round->color = c; },
        _whiteAlphe2, kHoldFadeSeconds)
        .SetLink(*round);
    if (hole::Text* tap = TapAndHold.get()) tap->color = ColorTextEnabled;
    if (hole::Text* release = Release.get()) release->color = ColorTextDisabled;
    hole::Tween::Scale(round->gameObject(), hole::Vector3{1.1f, 1.1f, 1.1f}, kHoldGrowSeconds)
        .SetLink(*this)
        .OnComplete([this] { Released(); });
}

void HandAnimation::Released() {
    hole::Image* hand = ImageHand.get();
    hole::Image* round = ImageRound.get();
    if (!hand || !round) return;
    hand->transform().SetLocalScale(hole::Vector3::One());
    round->transform().SetLocalScale(hole::Vector3::Zero());
    if (hole::Text* tap = TapAndHold.get()) tap->color = ColorTextDisabled;
    if (hole::Text* release = Release.get()) release->color = ColorTextEnabled;
    // The ring is already at zero scale, so this tween changes nothing visible and serves as the
    // pause before the next press.
    hole::Tween::Scale(round->gameObject(), 0.0f, kReleaseSeconds).SetLink(*this).OnComplete([this] {
        Press();
    });
}
