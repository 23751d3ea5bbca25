/*
 * Turns linear progress into eased progress through tweeny's curves, and converts eases to and
 * from their names. EaseValue settles both ends itself and passes only progress strictly between 0
 * and 1 to the switch in Curve. EaseName and ParseEase share one table indexed by the enum's
 * numeric value, so the enum, the table and the switch have to change together.
 */
#include "platform/tween/Ease.h"

// tweeny's headers use fixed-width integers without including their header.
#include <cstdint>
#include <tweeny/easing.h>

#include <array>

namespace hole {

namespace {

using E = tweeny::easing;

// Entries stand in the order of the Ease enumerators, since the enum value is the index: OutQuad
// is 5 and so is its name. A surplus entry fails to compile, but a missing one leaves an empty
// name at the end without an error.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};

float Curve(Ease ease, float t) {
    constexpr float a = 0.0f, b = 1.0f;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, a, b);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, a, b);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, a, b);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, a, b);
        case Ease::InQuad:
            return E::quadraticIn.run(t, a, b);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, a, b);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, a, b);
        case Ease::InCubic:
            return E::cubicIn.run(t, a, b);
        case Ease::OutCubic:
            return E::cubicOut.run(t, a, b);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, a, b);
        case Ease::InQuart:
            return E::quarticIn.run(t, a, b);
        case Ease::OutQuart:
            return E::quarticOut.run(t, a, b);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, a, b);
        case Ease::InQuint:
            return E::quinticIn.run(t, a, b);
        case Ease::OutQuint:
            return E::quinticOut.run(t, a, b);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, a, b);
        case Ease::InExpo:
            return E::exponentialIn.run(t, a, b);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, a, b);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, a, b);
        case Ease::InCirc:
            return E::circularIn.run(t, a, b);
        case Ease::OutCirc:
            return E::circularOut.run(t, a, b);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, a, b);
        case Ease::InElastic:
            return E::elasticIn.run(t, a, b);
        case Ease::OutElastic:
            return E::elasticOut.run(t, a, b);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, a, b);
        case Ease::InBack:
            return E::backIn.run(t, a, b);
        case Ease::OutBack:
            return E::backOut.run(t, a, b);
        case Ease::InOutBack:
            return E::backInOut.run(t, a, b);
        case Ease::InBounce:
            return E::bounceIn.run(t, a, b);
        case Ease::OutBounce:
            return E::bounceOut.run(t, a, b);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, a, b);
    }
    // Reached only by a value outside the enum, which then eases linearly. Without a default case,
    // compilers can warn about an enumerator the switch lacks.
    return t;
}

}  // namespace

// A NaN progress fails the first comparison and yields 0, so it never reaches a curve.
float EaseValue(Ease ease, float progress) {
    // The exponential curves miss their ends by 2^-10 and the elastic ones snap near 1; pinning the
    // ends keeps a tween from jumping on its first frame and makes its start value exact.
    if (!(progress > 0.0f)) return 0.0f;
    if (progress >= 1.0f) return 1.0f;
    return Curve(ease, progress);
}

// An out-of-range value gets the name of the curve it really follows, as Curve falls back to
// linear too.
std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < kEaseCount ? kNames[static_cast<std::size_t>(index)]
                                            : std::string_view("Linear");
}

// The match is case-sensitive: "outquad" finds nothing.
std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace hole
