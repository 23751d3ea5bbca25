#pragma once
// WastedAnimation: the fail screen's entrance. Each time its object is enabled the dimming panel fades
// in to half black (0.3 s) while the caption drops 30 units into place and fades in (0.5 s), all
// three at once with the default ease.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace hole {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace hole

class WastedAnimation : public hole::Component {
public:
    // The dimming panel.
    hole::Ref<hole::Image> BackGround;
    // The caption.
    hole::Ref<hole::Text> Wasted;

    static void Reflect(hole::TypeBuilder<WastedAnimation>& t);

    // Restarts the three tweens from their start values.
    void OnEnable() override;

private:
    // The previous showing's tweens, stopped when the screen is shown again so two runs never fight.
    hole::TweenHandle backgroundFade_;
    hole::TweenHandle captionMove_;
    hole::TweenHandle captionFade_;
};
