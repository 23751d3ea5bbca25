/*
 * Checks that random draws are repeatable and stay in range. A RandomGenerator carries its own
 * state, which InitState rewinds, and every draw moves it on; the static Random functions work the
 * same way on one shared engine generator. Tests that compare sequences therefore depend on the
 * number and order of the draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Random.h"

using hole::Random;
using hole::RandomGenerator;

namespace {

// Takes the generator by reference, so the caller's sequence moves on by count values.
std::vector<std::uint32_t> Draw(RandomGenerator& generator, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.NextUInt());
    return values;
}

}  // namespace

// Recorded from this implementation: a change here changes every level's colours and every seeded draw.
TEST(RandomGenerator, SeedFortyTwoGivesTheRecordedSequence) {
    RandomGenerator generator(42);
    const std::vector<std::uint32_t> expected = {0xD2F9822Cu, 0xDF64F10Eu, 0xF13B69DBu, 0xE6B7406Du};
    EXPECT_EQ(Draw(generator, 4), expected);
    // Rewound, so the three calls below use the first three recorded values in turn. As fractions
    // of 2^32 these are about 0.824, 0.873 and 0.942, giving 82 of 100, 0.873, and 0.942 * 2 - 1 =
    // 0.885.
    generator.InitState(42);
    EXPECT_EQ(generator.Range(0, 100), 82);
    EXPECT_EQ(generator.Value(), 0x1.bec9e4p-1f);
    EXPECT_EQ(generator.Range(-1.0f, 1.0f), 0x1.c4eda8p-1f);
}

TEST(RandomGenerator, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomGenerator a(7), b(7), c(8);
    const std::vector<std::uint32_t> first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));
    a.InitState(7);
    EXPECT_EQ(first, Draw(a, 64));  // reseeding restarts the sequence
}

TEST(RandomGenerator, IntRangeExcludesTheUpperBound) {
    RandomGenerator generator(1);
    // One slot for each of -2 to 2, indexed by value + 2. An even spread of 10000 draws puts 2000
    // in each, so 1500 leaves room for chance.
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 10000; ++i) {
        const int value = generator.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        ++seen[static_cast<std::size_t>(value + 2)];
    }
    for (int count : seen) EXPECT_GT(count, 1500);  // every value comes up, about evenly
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(5, -3), 5);
    // The width of this range does not fit in an int, so the span has to be computed in a wider or
    // unsigned type.
    const int wide = generator.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

// Unlike the integer range, Value() includes its upper end, so callers must expect exactly 1.0f.
TEST(RandomGenerator, FloatsReachBothEnds) {
    RandomGenerator generator(3);
    bool sawZero = false, sawOne = false;
    // 2^23 values come out of Value(); a few times that many draws reach both ends.
    for (int i = 0; i < 40'000'000 && !(sawZero && sawOne); ++i) {
        const float value = generator.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sawZero |= value == 0.0f;
        sawOne |= value == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(RandomGenerator, FloatRangeStaysWithinBothBounds) {
    RandomGenerator generator(11);
    for (int i = 0; i < 100000; ++i) {
        const float value = generator.Range(0.1f, 0.3f);
        ASSERT_GE(value, 0.1f);
        ASSERT_LE(value, 0.3f);
        // Reversed bounds are accepted here and still give values between them, whereas the
        // integer overload returns its first argument.
        const float reversed = generator.Range(2.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(generator.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, EngineGeneratorIsSeededAndContinues) {
    Random::InitState(42);
    const int first = Random::Range(0, 1000);
    const float second = Random::Value();
    // A separate generator with the same seed must match call for call, so the static functions
    // add no draws of their own.
    RandomGenerator reference(42);
    EXPECT_EQ(first, reference.Range(0, 1000));
    EXPECT_EQ(second, reference.Value());
    EXPECT_EQ(Random::Engine().NextUInt(), reference.NextUInt());  // later draws continue the sequence
}
