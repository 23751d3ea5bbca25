#pragma once
// A horizontal slider from minValue (left) to maxValue (right): pressing or dragging on it sets the
// value from the pointer's place across its rectangle. onValueChanged fires exactly when the value
// changes (by the user or by SetValue); setting the value it already has fires nothing. The value is
// kept within the bounds (and whole with wholeNumbers). `fillRect` stretches from the left edge to
// the value and `handleRect` sits at it (their anchors are set).

#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiEvent.h"

namespace hole {

class Slider : public Selectable, public IDragHandler {
public:
    UiEvent<float> onValueChanged;
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Changing a bound may move the value into the new range (and so fire onValueChanged).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void Start() override { UpdateVisuals(); }
    static void Reflect(TypeBuilder<Slider>& t);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
};

}  // namespace hole
