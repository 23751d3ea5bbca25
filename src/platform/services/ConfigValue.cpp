#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/NumberText.h"
#include "platform/services/RemoteConfigClient.h"

namespace hole {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A 64-bit integer, the whole text (surrounding blanks allowed) or nothing. NumberText has no
// 64-bit reader, and remote integers may not fit 32 bits.
bool ParseLong(std::string_view text, std::int64_t& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::int64_t ConfigValue::LongValue() const {
    std::int64_t whole = 0;
    if (ParseLong(text_, whole)) return whole;
    double real = 0.0;
    // 2^63 is exactly representable: anything at or past it would overflow the cast.
    if (NumberText::TryParseDouble(text_, real) && std::fabs(real) < 9.2233720368547758e18) {
        return static_cast<std::int64_t>(real);
    }
    return 0;
}

double ConfigValue::DoubleValue() const {
    double real = 0.0;
    return NumberText::TryParseDouble(text_, real) ? real : 0.0;
}

bool ConfigValue::BooleanValue() const {
    std::string lower(Trim(text_));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on";
}

ConfigDefault::ConfigDefault(double value) : text_(NumberText::Format(value)) {}

}  // namespace hole
