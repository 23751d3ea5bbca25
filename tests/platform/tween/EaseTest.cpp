/*
 * Pins down the easing curves as functions of progress, and the conversion of each Ease to a name
 * and back. The loops cast 0 to kEaseCount - 1 to Ease, so they rely on the enumerators being
 * numbered from zero without gaps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/tween/Ease.h"

using hole::Ease;
using hole::EaseName;
using hole::EaseValue;
using hole::ParseEase;

namespace {

struct EaseCase {
    Ease ease;
    float progress;
    float expected;
};

}  // namespace

TEST(Ease, KnownValuesOfTheCurves) {
    // Worked points: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, OutSine at 1/3 is the sine of
    // 30 degrees = 0.5, and OutBounce at 1/2.75 is its first touch of the end value.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.progress), c.expected, 1e-6f)
            << EaseName(c.ease) << " at " << c.progress;
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < hole::kEaseCount; ++i) {
        const Ease ease = static_cast<Ease>(i);
        // Compared exactly, because tweens are expected to land on their end value with no
        // rounding error.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        // Progress outside 0..1 (and NaN) is clamped, never extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f) << EaseName(ease);
    }
}

TEST(Ease, BackAndElasticOvershootInsideTheRange) {
    // Code that applies an eased value must accept results outside 0..1 between the two ends.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(hole::kDefaultEase, Ease::OutQuad);
}

TEST(Ease, NamesAreUniqueAndParseBack) {
    std::set<std::string> seen;
    for (int i = 0; i < hole::kEaseCount; ++i) {
        const Ease ease = static_cast<Ease>(i);
        const std::string name(EaseName(ease));
        EXPECT_TRUE(seen.insert(name).second) << name;
        ASSERT_TRUE(ParseEase(name).has_value()) << name;
        EXPECT_EQ(*ParseEase(name), ease);
    }
    EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
    EXPECT_EQ(EaseName(Ease::InOutSine), "InOutSine");
    // Parsing is case-sensitive and does not trim spaces.
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
    EXPECT_FALSE(ParseEase("OutQuad ").has_value());
}
