#pragma once
// Tweens of widgets and renderers, on the generic tween layer (Tween::To): colour and alpha of
// images and texts, an image's fill, anchored position, scale; colour and alpha of a material and of
// a sprite. Each tween belongs to the widget's (or renderer's) object: killing that object's tweens
// or destroying it stops the tween, which then never completes. Start values are read when the tween
// starts. Setup (ease, delay, callbacks) goes through the returned handle.

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenHandle.h"

namespace hole {

class Graphic;
class Image;
class UIRect;
class SpriteRenderer;
class SceneObject;

class UiTween {
public:
    // --- widgets --------------------------------------------------------------------------------
    static TweenHandle Color(Graphic& graphic, hole::Color to, float seconds);
    static TweenHandle Fade(Graphic& graphic, float alpha, float seconds);
    static TweenHandle FillAmount(Image& image, float to, float seconds);
    static TweenHandle AnchorPos(UIRect& rect, Vector2 to, float seconds);
    static TweenHandle AnchorPosX(UIRect& rect, float to, float seconds);
    static TweenHandle AnchorPosY(UIRect& rect, float to, float seconds);
    // Local scale of the widget's object (the widget shrinks and grows about its pivot).
    static TweenHandle Scale(UIRect& rect, Vector3 to, float seconds);

    // --- renderers ------------------------------------------------------------------------------
    // A material's colour or alpha; `owner` is the object the tween belongs to.
    static TweenHandle Color(SceneObject& owner, const MaterialRef& material, hole::Color to, float seconds);
    static TweenHandle Fade(SceneObject& owner, const MaterialRef& material, float alpha, float seconds);
    static TweenHandle Color(SpriteRenderer& sprite, hole::Color to, float seconds);
    static TweenHandle Fade(SpriteRenderer& sprite, float alpha, float seconds);
};

}  // namespace hole
