/*
 * Builds each tween but the scale one from two closures, one reading the animated value and one
 * writing it, and hands them to Tween::To with an owning object, a target value and a duration.
 * Component targets go through TweenOf, which finds the owner from the component itself. Materials
 * have no such owner, so their tweens take one as an argument and follow the material through a
 * weak_ptr.
 */
#include "platform/ui/UiTween.h"

#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace hole {
namespace {

// Getters and setters hold weak references: a component destroyed before its object is left alone.
template <class T, class V, class Get, class Set>
TweenHandle TweenOf(T& target, V to, float seconds, Get get, Set set) {
    // Both closures copy this Ref instead of capturing `target`, so neither touches the component
    // without testing first that it still exists.
    Ref<T> ref(&target);
    // Once the component is gone the getter yields V{}, and the setter drops whatever it is given,
    // so that placeholder reaches no component.
    return Tween::To(target.gameObject(),
                     std::function<V()>([ref, get]() { return ref ? get(*ref.get()) : V{}; }),
                     std::function<void(V)>([ref, set](V v) {
                         if (T* t = ref.get()) set(*t, v);
                     }),
                     to, seconds);
}

}  // namespace

TweenHandle UiTween::Color(Graphic& graphic, hole::Color to, float seconds) {
    return TweenOf(
        graphic, to, seconds, [](Graphic& g) { return g.color; },
        [](Graphic& g, hole::Color c) { g.color = c; });
}

// Writes alpha alone, so changes other code makes to red, green and blue during the fade survive.
// The Color tween writes the whole colour, alpha included, so running both on one graphic makes
// them overwrite each other's alpha.
TweenHandle UiTween::Fade(Graphic& graphic, float alpha, float seconds) {
    return TweenOf(
        graphic, alpha, seconds, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float a) { g.color.a = a; });
}

// The target is passed on as given; no range is enforced here.
TweenHandle UiTween::FillAmount(Image& image, float to, float seconds) {
    return TweenOf(
        image, to, seconds, [](Image& i) { return i.fillAmount; },
        [](Image& i, float f) { i.fillAmount = f; });
}

TweenHandle UiTween::AnchorPos(UIRect& rect, Vector2 to, float seconds) {
    return TweenOf(
        rect, to, seconds, [](UIRect& r) { return r.anchoredPosition; },
        [](UIRect& r, Vector2 p) { r.anchoredPosition = p; });
}

// Only x is read and written, so this can run beside AnchorPosY on the same rect: from (10, 40), a
// tween to 50 ends at (50, 40).
TweenHandle UiTween::AnchorPosX(UIRect& rect, float to, float seconds) {
    return TweenOf(
        rect, to, seconds, [](UIRect& r) { return r.anchoredPosition.x; },
        [](UIRect& r, float x) { r.anchoredPosition.x = x; });
}

TweenHandle UiTween::AnchorPosY(UIRect& rect, float to, float seconds) {
    return TweenOf(
        rect, to, seconds, [](UIRect& r) { return r.anchoredPosition.y; },
        [](UIRect& r, float y) { r.anchoredPosition.y = y; });
}

// The rect serves only to find its object, whose scale is what changes, so no accessors are needed
// here.
TweenHandle UiTween::Scale(UIRect& rect, Vector3 to, float seconds) {
    return Tween::Scale(rect.gameObject(), to, seconds);
}

// The weak_ptr keeps the tween from extending the material's life, and lock() holds the material
// just for one read or write. The change shows wherever this same material is shared.
TweenHandle UiTween::Color(SceneObject& owner, const MaterialRef& material, hole::Color to, float seconds) {
    std::weak_ptr<Material> weak = material;
    return Tween::To(owner, std::function<hole::Color()>([weak] {
                         auto m = weak.lock();
                         return m ? m->color : hole::Color{};
                     }),
                     std::function<void(hole::Color)>([weak](hole::Color c) {
                         if (auto m = weak.lock()) m->color = c;
                     }),
                     to, seconds);
}

TweenHandle UiTween::Fade(SceneObject& owner, const MaterialRef& material, float alpha, float seconds) {
    std::weak_ptr<Material> weak = material;
    return Tween::To(owner, std::function<float()>([weak] {
                         auto m = weak.lock();
                         // The zero stands in for a released material and is only read; the setter
                         // below writes nothing in that case.
                         return m ? m->color.a : 0.0f;
                     }),
                     std::function<void(float)>([weak](float a) {
                         if (auto m = weak.lock()) m->color.a = a;
                     }),
                     alpha, seconds);
}

TweenHandle UiTween::Color(SpriteRenderer& sprite, hole::Color to, float seconds) {
    return TweenOf(
        sprite, to, seconds, [](SpriteRenderer& s) { return s.color; },
        [](SpriteRenderer& s, hole::Color c) { s.color = c; });
}

// Keeps the sprite's red, green and blue: a sprite at r 1, g 0.5, b 0, a 1 faded to 0 ends with
// only a changed.
TweenHandle UiTween::Fade(SpriteRenderer& sprite, float alpha, float seconds) {
    return TweenOf(
        sprite, alpha, seconds, [](SpriteRenderer& s) { return s.color.a; },
        [](SpriteRenderer& s, float a) { s.color.a = a; });
}

}  // namespace hole
