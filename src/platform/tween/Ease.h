#pragma once
// Eases: how a tween's progress (0 at the start, 1 at the end) maps to the share of the change applied.
//
// The curves are tweeny's (Robert Penner's set), named the way designers know them. Every ease starts
// at exactly 0 and ends at exactly 1, whatever rounding the curve's formula has at its ends.

#include <optional>
#include <string_view>

namespace hole {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets unless it is given another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Number of eases in the set (for tuning panels and tests).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased share of the change at `progress` (clamped to 0..1). Back and elastic eases overshoot.
float EaseValue(Ease ease, float progress);
// The designer's name of an ease ("OutQuad").
std::string_view EaseName(Ease ease);
// The ease with this exact name, or nothing.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace hole
