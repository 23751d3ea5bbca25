/*
 * Fixes the text form of numbers in both directions: what NumberText writes for floats, doubles
 * and integers, and which texts it reads back. Format limits the digits, seven for a float and
 * fifteen for a double, whereas FormatRoundTrip writes as many as an exact read-back needs. The
 * parsers take the whole text or refuse it, and on refusal leave the output variable untouched.
 * Most tests walk a table of cases and print the offending value or text when one fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/NumberText.h"

using hole::NumberText;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Text compared exactly, so a changed digit count, exponent width or letter case fails the row.
struct FloatFormatCase {
    float value;
    const char* text;
};

struct DoubleFormatCase {
    double value;
    const char* text;
};

// One row for the float parser. When ok is false, value is ignored and the output must keep its
// preset.
struct ParseCase {
    const char* text;
    bool groups;  // allow ',' group separators
    bool ok;
    double value;  // expected when ok
};

}  // namespace

// The exponent form starts where seven digits no longer reach: 1234567 stays plain, 12345678 is
// rounded to 1.234568E+07. On the small side 0.0001 is still plain and 0.00001 becomes 1E-05.
// Exponents have a sign and at least two digits, and negative zero loses its sign.
TEST(NumberTextFormat, FloatsInGeneralFormWithSevenDigits) {
    const FloatFormatCase cases[] = {
        {0.5f, "0.5"},
        {2.5f, "2.5"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.1f, "0.1"},               // shortest text, not the float's exact digits
        {1.0f / 3.0f, "0.3333333"},  // rounded to seven digits
        {100.0f, "100"},
        {-3.0f, "-3"},
        {1.5e20f, "1.5E+20"},
        {-2.5e-7f, "-2.5E-07"},
        {-0.0f, "0"},
        {0.0f, "0"},
        {std::nanf(""), "NaN"},
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
    };
    for (const FloatFormatCase& c : cases) {
        EXPECT_EQ(NumberText::Format(c.value), c.text) << "value " << c.value;
    }
}

// The same rules with the limit at fifteen digits: 999999999999999 has fifteen and stays plain,
// while 1e15 would need sixteen and turns into 1E+15.
TEST(NumberTextFormat, DoublesWithFifteenDigits) {
    const DoubleFormatCase cases[] = {
        {0.1, "0.1"},
        {static_cast<double>(0.1f), "0.100000001490116"},  // a widened float shows its own digits
        {1.5, "1.5"},
        {-3.0, "-3"},
        {1.0 / 3.0, "0.333333333333333"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {1e-5, "1E-05"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const DoubleFormatCase& c : cases) {
        EXPECT_EQ(NumberText::Format(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberTextFormat, Integers) {
    EXPECT_EQ(NumberText::Format(-42), "-42");
    EXPECT_EQ(NumberText::Format(std::numeric_limits<int>::min()), "-2147483648");
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would print
    // ...992.
    EXPECT_EQ(NumberText::Format(9007199254740993LL), "9007199254740993");
}

// Surrounding white space is skipped, but blanks inside the number are not, so " 2.5 " passes
// while "- 1" and "1 2" fail. Too small a number becomes zero, whereas too large a one is refused.
TEST(NumberTextParse, FloatsTakeTheWholeTextOrNothing) {
    const ParseCase cases[] = {
        {" 2.5 ", false, true, 2.5},
        {"\t7\r\n", false, true, 7.0},
        {"+3", false, true, 3.0},
        {"-1e3", false, true, -1000.0},
        {"1E+2", false, true, 100.0},
        {".5", false, true, 0.5},
        {"5.", false, true, 5.0},
        {"1e-50", false, true, 0.0},  // below the float range reads as zero, as the runtime does
        {"1,000", true, true, 1000.0},
        {"1,000.25", true, true, 1000.25},
        {"1,000", false, false, 0.0},
        {",1", true, false, 0.0},
        {"1.5,0", true, false, 0.0},  // separators only in the whole part
        {"1e1,0", true, false, 0.0},
        {"3abc", false, false, 0.0},
        {"", false, false, 0.0},
        {"   ", false, false, 0.0},
        {".", false, false, 0.0},
        {"-", false, false, 0.0},
        {"1e", false, false, 0.0},
        {"--1", false, false, 0.0},
        {"+-1", false, false, 0.0},
        {"- 1", false, false, 0.0},
        {"1 2", false, false, 0.0},
        {"0x10", false, false, 0.0},
        {"1e39", false, false, 0.0},  // would be infinite
        // Not-finite text is refused outright so it never reaches the simulation.
        {"nan", false, false, 0.0},
        {"NaN", false, false, 0.0},
        {"inf", false, false, 0.0},
        {"Infinity", false, false, 0.0},
        {"-Infinity", false, false, 0.0},
    };
    for (const ParseCase& c : cases) {
        // A preset that no row expects as its result, so a refused text that still wrote something
        // is noticed.
        float value = 42.0f;
        EXPECT_EQ(NumberText::TryParseFloat(c.text, value, c.groups), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? static_cast<float>(c.value) : 42.0f) << '"' << c.text << '"';
    }
}

TEST(NumberTextParse, DoublesUseTheDoubleRange) {
    double value = 0.0;
    ASSERT_TRUE(NumberText::TryParseDouble("0.1", value));
    EXPECT_EQ(value, 0.1);
    ASSERT_TRUE(NumberText::TryParseDouble("1e308", value));
    EXPECT_EQ(value, 1e308);
    EXPECT_FALSE(NumberText::TryParseDouble("1e309", value));
    EXPECT_FALSE(NumberText::TryParseDouble("Infinity", value));
    // Both refusals above left the last good value in place.
    EXPECT_EQ(value, 1e308);
    ASSERT_TRUE(NumberText::TryParseDouble("-1e-400", value));
    EXPECT_EQ(value, 0.0);
    // -0.0 compares equal to 0.0, so the kept sign needs a check of its own.
    EXPECT_TRUE(std::signbit(value));
}

// Seven digits can lose the last bits, so the comparison is relative. 12345678 is written as
// 1.234568E+07 and reads back as 12345680: off by 2, where about 12 is allowed.
TEST(NumberTextParse, FormattedFloatsReadBack) {
    const float values[] = {0.5f, 1e-5f, 12345678.0f, -2.5e-7f, 3.2f, 0.01f, 6.666667f};
    for (const float v : values) {
        float parsed = 0.0f;
        ASSERT_TRUE(NumberText::TryParseFloat(NumberText::Format(v), parsed)) << NumberText::Format(v);
        EXPECT_NEAR(parsed, v, std::fabs(v) * 1e-6f) << NumberText::Format(v);
    }
}

// Integers follow the same all-or-nothing rule. 2147483648, one past the largest int, is refused
// rather than wrapped, and "1.0" and "1e3" fail although their values are whole.
TEST(NumberTextParse, Integers) {
    struct IntCase {
        const char* text;
        bool groups;
        bool ok;
        int value;
    };
    const IntCase cases[] = {
        {"42", false, true, 42},
        {" -7 ", false, true, -7},
        {"+3", false, true, 3},
        {"2147483647", false, true, 2147483647},
        {"-2147483648", false, true, std::numeric_limits<int>::min()},
        {"1,234", true, true, 1234},
        {"1,234", false, false, 0},
        {"2147483648", false, false, 0},
        {"1.0", false, false, 0},
        {"1e3", false, false, 0},
        {"12x", false, false, 0},
        {"", false, false, 0},
    };
    for (const IntCase& c : cases) {
        int value = 99;
        EXPECT_EQ(NumberText::TryParseInt(c.text, value, c.groups), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
}

TEST(NumberTextParse, IsFiniteNumber) {
    EXPECT_TRUE(NumberText::IsFiniteNumber(" -1.5e3 "));
    EXPECT_FALSE(NumberText::IsFiniteNumber("NaN"));
    EXPECT_FALSE(NumberText::IsFiniteNumber("12,5"));
    // With groups allowed the comma is merely skipped; a group need not have three digits, so
    // "12,5" passes.
    EXPECT_TRUE(NumberText::IsFiniteNumber("12,5", true));
}

TEST(NumberTextFormat, RoundTripIsTheShortestTextThatReadsBackExactly) {
    // The next float above 0.3f. Seven digits would write both as 0.3, so it needs the eighth to
    // stay distinct.
    const float almostThird = std::nextafter(0.3f, 1.0f);
    // 16777217 is 2^24 + 1, which no float can hold; the literal itself already rounds to
    // 16777216, the text expected here.
    const FloatFormatCase cases[] = {
        {0.1f, "0.1"},  // not the widened double's 0.10000000149011612
        {1.0f / 3.0f, "0.33333334"},
        {almostThird, "0.30000004"},
        {16777217.0f, "16777216"},
        {1e-5f, "1E-05"},
        {2.5f, "2.5"},
        {-0.0f, "0"},
    };
    for (const FloatFormatCase& c : cases) {
        EXPECT_EQ(NumberText::FormatRoundTrip(c.value), c.text) << "value " << c.value;
        float back = 0.0f;
        ASSERT_TRUE(NumberText::TryParseFloat(NumberText::FormatRoundTrip(c.value), back));
        // Exact equality, unlike the tolerance used for Format. The -0.0 row passes too, because
        // "0" reads as 0.0 and the two compare equal.
        EXPECT_EQ(back, c.value);
    }
    EXPECT_EQ(NumberText::FormatRoundTrip(0.1), "0.1");
    // Sixteen digits, one more than Format gives the same double.
    EXPECT_EQ(NumberText::FormatRoundTrip(1.0 / 3.0), "0.3333333333333333");
}
