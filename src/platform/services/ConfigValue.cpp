#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/services/RemoteConfigClient.h"

namespace hole {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Parses the whole of `text` (surrounding blanks allowed) or fails.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::int64_t ConfigValue::LongValue() const {
    std::int64_t whole = 0;
    if (ParseWhole(text_, whole)) return whole;
    double real = 0.0;
    // 2^63 is exactly representable: anything at or past it would overflow the cast.
    if (ParseWhole(text_, real) && std::isfinite(real) && std::fabs(real) < 9.2233720368547758e18) {
        return static_cast<std::int64_t>(real);
    }
    return 0;
}

double ConfigValue::DoubleValue() const {
    double real = 0.0;
    if (ParseWhole(text_, real) && std::isfinite(real)) return real;
    return 0.0;
}

bool ConfigValue::BooleanValue() const {
    std::string lower(Trim(text_));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on";
}

ConfigDefault::ConfigDefault(double value) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text_ = error == std::errc() ? std::string(buffer.data(), end) : "0";
}

}  // namespace hole
