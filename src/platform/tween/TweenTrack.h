#pragma once
// What a tween changes: a value read at the tween's start, eased toward its end value, written through
// a setter. Internal to the tween module; game code goes through Tween.h.

#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace hole {

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // The tween starts (after its delay): values that follow the target are read now.
    virtual void Begin() = 0;
    // Writes the value at `share` of the change (0 = start, 1 = end; may overshoot).
    virtual void Apply(float share, bool snapping) = 0;
    // Writes the exact start or end value.
    virtual void ApplyEnd(bool atStart) = 0;
};

namespace tween_detail {

inline float Interpolate(float a, float b, float s) {
    return a + (b - a) * s;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float s) {
    return a + (b - a) * s;
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float s) {
    return a + (b - a) * s;
}
inline Color Interpolate(Color a, Color b, float s) {
    return {Interpolate(a.r, b.r, s), Interpolate(a.g, b.g, s), Interpolate(a.b, b.b, s),
            Interpolate(a.a, b.a, s)};
}

// Snapping rounds positions and sizes to whole units; colours are never snapped.
inline float Snap(float v) {
    return std::round(v);
}
inline Vector2 Snap(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
inline Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
inline Color Snap(Color c) {
    return c;
}

}  // namespace tween_detail

// A value of type T (float, Vector2, Vector3, Color) from `from` (or the getter's value at the
// start) to `to`.
template <class T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T from, T to)
        : getter_(std::move(getter)), setter_(std::move(setter)), from_(from), to_(to) {}

    void Begin() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float share, bool snapping) override {
        T value = tween_detail::Interpolate(from_, to_, share);
        if (snapping) value = tween_detail::Snap(value);
        setter_(value);
    }
    void ApplyEnd(bool atStart) override { setter_(atStart ? from_ : to_); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T from_;
    T to_;
};

}  // namespace hole
