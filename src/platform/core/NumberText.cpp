#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace hole {
namespace {

// The white space the invariant culture skips around a number: tab, line feed, vertical tab, form feed,
// carriage return and space.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Significant digits and decimal exponent of a finite, non-zero value: value = 0.d1d2d3... * 10^(exponent+1).
struct Digits {
    std::string digits;  // no leading or trailing zeros
    int exponent = 0;    // of the first digit, as in scientific notation
};

template <typename T>
Digits ScientificDigits(T value, int maxDigits) {
    char buffer[64];
    // Shortest text that reads back as the same value; only when that is too long, round to maxDigits.
    std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    std::size_t digitCount = e - (e > 1 ? 1 : 0);  // "d.ddd" has one point; "d" has none
    if (static_cast<int>(digitCount) > maxDigits) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                               maxDigits - 1);
        text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
        e = text.find('e');
    }
    Digits out;
    for (char c : text.substr(0, e)) {
        if (IsDigit(c)) out.digits.push_back(c);
    }
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    out.exponent);
    return out;
}

template <typename T>
std::string FormatGeneral(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";  // negative zero too, as the runtime's general format writes it

    const Digits d = ScientificDigits(std::fabs(value), precision);
    std::string out = value < 0 ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < -4 || d.exponent >= precision) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += d.exponent < 0 ? "E-" : "E+";
        const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        if (count <= whole) {
            out += d.digits;
            out.append(static_cast<std::size_t>(whole - count), '0');
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(whole));
            out += '.';
            out.append(d.digits, static_cast<std::size_t>(whole));
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    }
    return out;
}

// The checked shape of a number's text, ready for std::from_chars.
struct Cleaned {
    std::string text;  // sign ('-' only), digits, point, exponent; no white space, no separators
    bool negative = false;
    long long magnitude = 0;  // decimal exponent of the first significant digit (when not zero)
};

// Checks the text against the number grammar and strips what from_chars does not take ('+', ',').
// Checking the grammar here also keeps from_chars' own extras ("inf", "nan") out.
bool Clean(std::string_view text, bool allowGroupSeparators, bool allowFraction, Cleaned& out) {
    text = Trim(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        if (out.negative) out.text.push_back('-');
        ++i;
    }
    long long wholeSignificant = 0;  // whole-part digits from the first non-zero one on
    long long fractionZeros = 0;     // zeros after the point before the first non-zero digit
    bool anyDigit = false;
    bool anyNonZero = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0') anyNonZero = true;
            if (anyNonZero) ++wholeSignificant;
            out.text.push_back(c);
        } else if (c == ',' && allowGroupSeparators && anyDigit) {
            // a group separator: accepted anywhere after the first digit of the whole part
        } else {
            break;
        }
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        out.text.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            if (!anyNonZero && text[i] == '0') ++fractionZeros;
            if (text[i] != '0') anyNonZero = true;
            out.text.push_back(text[i]);
        }
    }
    if (!anyDigit) return false;
    long long exponent = 0;
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out.text.push_back('e');
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            if (negativeExponent) out.text.push_back('-');
            ++i;
        }
        if (i == text.size() || !IsDigit(text[i])) return false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            out.text.push_back(text[i]);
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return false;
    out.magnitude = (wholeSignificant > 0 ? wholeSignificant - 1 : -(fractionZeros + 1)) + exponent;
    return true;
}

template <typename T>
bool ParseFloating(std::string_view text, T& out, bool allowGroupSeparators) {
    Cleaned cleaned;
    if (!Clean(text, allowGroupSeparators, true, cleaned)) return false;
    T value{};
    const char* begin = cleaned.text.data();
    const char* end = begin + cleaned.text.size();
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ptr != end) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for the type reads as zero; too large would be infinite and is refused.
        if (cleaned.magnitude >= 0) return false;
        value = cleaned.negative ? -T(0) : T(0);
    } else if (result.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

std::string NumberText::Format(float value) {
    return FormatGeneral(value, 7);
}
std::string NumberText::Format(double value) {
    return FormatGeneral(value, 15);
}
// 9 and 17 significant digits always suffice to read a float or a double back exactly; within that
// the shortest such text is written.
std::string NumberText::FormatRoundTrip(float value) {
    return FormatGeneral(value, 9);
}
std::string NumberText::FormatRoundTrip(double value) {
    return FormatGeneral(value, 17);
}
std::string NumberText::Format(int value) {
    return std::to_string(value);
}
std::string NumberText::Format(long long value) {
    return std::to_string(value);
}

bool NumberText::TryParseFloat(std::string_view text, float& out, bool allowGroupSeparators) {
    return ParseFloating(text, out, allowGroupSeparators);
}

bool NumberText::TryParseDouble(std::string_view text, double& out, bool allowGroupSeparators) {
    return ParseFloating(text, out, allowGroupSeparators);
}

bool NumberText::TryParseInt(std::string_view text, int& out, bool allowGroupSeparators) {
    Cleaned cleaned;
    if (!Clean(text, allowGroupSeparators, false, cleaned)) return false;
    int value = 0;
    const char* begin = cleaned.text.data();
    const char* end = begin + cleaned.text.size();
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    return true;
}

bool NumberText::IsFiniteNumber(std::string_view text, bool allowGroupSeparators) {
    double ignored = 0.0;
    return TryParseDouble(text, ignored, allowGroupSeparators);
}

}  // namespace hole
