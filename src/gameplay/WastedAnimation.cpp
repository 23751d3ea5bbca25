/*
 * Plays a screen entrance by tweening two widgets' colours and the caption's position whenever the
 * object is enabled. OnEnable first kills the tweens left from an earlier showing, then writes
 * each start value and tweens on from it. Each tween is linked to the widget part it writes to,
 * and a missing widget leaves out just its own part.
 */
#include "gameplay/WastedAnimation.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace {

constexpr float kBackgroundSeconds = 0.3f;
constexpr float kCaptionSeconds = 0.5f;
constexpr hole::Color kBackgroundEnd{0.0f, 0.0f, 0.0f, 0.5f};
constexpr hole::Vector2 kCaptionStart{0.0f, 30.0f};

// A colour tween of a widget that dies with the widget.
hole::TweenHandle FadeTo(hole::Graphic& graphic, hole::Color to, float seconds) {
    // The lambdas keep this raw pointer after the call returns, so they rely on the link to end
    // the tween with the widget.
    hole::Graphic* g = &graphic;
    return hole::Tween::To(
               graphic.gameObject(), [g] { return g->color; }, [g](hole::Color c) { g->color = c; }, to,
               seconds)
        .SetLink(graphic);
}

}  // namespace

void WastedAnimation::Reflect(hole::TypeBuilder<WastedAnimation>& t) {
    t.Field("BackGround", &WastedAnimation::BackGround).Field("Wasted", &WastedAnimation::Wasted);
}

void WastedAnimation::OnEnable() {
    backgroundFade_.Kill();
    captionMove_.Kill();
    captionFade_.Kill();

    if (hole::Image* background = BackGround.get()) {
        // Set before the tween is made; otherwise a second showing would begin at the half black
        // where the last one ended.
        background->color = hole::Color::Clear();
        backgroundFade_ = FadeTo(*background, kBackgroundEnd, kBackgroundSeconds);
    }
    if (hole::Text* caption = Wasted.get()) {
        if (hole::UIRect* rect = caption->GetComponent<hole::UIRect>()) {
            rect->anchoredPosition = kCaptionStart;
            captionMove_ = hole::Tween::To(
                               caption->gameObject(), [rect] { return rect->anchoredPosition; },
                               [rect](hole::Vector2 p) { rect->anchoredPosition = p; },
                               hole::Vector2{0.0f, 0.0f}, kCaptionSeconds)
                               .SetSnapping(false)
                               .SetLink(*rect);
        }
        // White already, with zero alpha, so the fade changes the opacity alone and not the hue.
        caption->color = hole::Color(1.0f, 1.0f, 1.0f, 0.0f);
        captionFade_ = FadeTo(*caption, hole::Color::White(), kCaptionSeconds);
    }
}
