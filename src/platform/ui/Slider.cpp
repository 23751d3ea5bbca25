/*
 * Turns pointer positions and values set by code into one constrained value, and shows it by
 * moving anchors. Changes made through the setters or the pointer end in Set, which constrains,
 * compares, stores, redraws and then notifies, so listeners see the new value and visuals already
 * in place.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace hole {

float Slider::Constrain(float v) const {
    // NaN would pass through the clamp unchanged, so non-finite input falls back to the minimum
    // first.
    if (!std::isfinite(v)) v = minValue_;
    // std::clamp needs ordered bounds, and the minimum may be the larger one.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet its fraction may have moved: raising
    // the maximum from 1 to 2 takes 0.5 from one half to one quarter.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. Reversed bounds work: from 10 to 0, the value 7.5 gives
    // -2.5 / -10 = 0.25.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetFromPointer(Vector2 screen) {
    const UIRect* rect = GetComponent<UIRect>();
    if (!rect) return;
    const UIRect::Frame frame = rect->ComputeFrame();
    bool invertible = false;
    const Vector2 local = frame.toScreen.Inverse(&invertible).Apply(screen);
    // A widget scaled to zero has no inverse map, and a zero width cannot be divided by; the value
    // then stays.
    if (!invertible || frame.rect.width <= 0.0f) return;
    // With a rectangle from -50 to 50, a local x of 25 gives 75 / 100 = 0.75.
    SetNormalizedValue((local.x - frame.rect.x) / frame.rect.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (CanInteract()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (CanInteract()) SetFromPointer(data.position);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (UIRect* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (UIRect* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

}  // namespace hole
