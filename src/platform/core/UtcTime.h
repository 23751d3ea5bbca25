#pragma once
// Wall-clock time as the log and the stores write it.

#include <string>

namespace hole {

// Seconds since the Unix epoch, now.
double UnixNow();
// "2026-12-25T10:34:04Z" for a time in Unix seconds (whole seconds, UTC).
std::string FormatUtcTime(double unixSeconds);

}  // namespace hole
