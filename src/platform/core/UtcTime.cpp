/*
 * Reads the system clock and formats Unix seconds as UTC text, with "?" for times that cannot be
 * shown.
 */
#include "platform/core/UtcTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace hole {

double UnixNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string FormatUtcTime(double unixSeconds) {
    if (!std::isfinite(unixSeconds)) return "?";
    // Floor keeps times before 1970 in their own second: -0.5 becomes -1, not 0.
    const std::time_t whole = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm parts{};
    if (!gmtime_r(&whole, &parts)) return "?";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0) return "?";
    return text;
}

}  // namespace hole
