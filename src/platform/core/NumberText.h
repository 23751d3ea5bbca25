#pragma once
// Numbers as text in the invariant culture: the one formatter and the one parser of the engine.
//
// Formatting follows the general ("G") format of a C#-style runtime: '.' as decimal point, no group
// separators, the exponent form written "1E-05" / "1.5E+20" (uppercase E, a sign, at least two digits),
// used when the decimal exponent is below -4 or at least the precision. A float keeps at most 7
// significant digits, a double at most 15; within that the shortest text that reads back as the same
// value is written ("0.1", not "0.1000000015"). Non-finite values are written "NaN", "Infinity",
// "-Infinity"; negative zero is written "0".
//
// Parsing takes the whole text or nothing: surrounding white space, one leading sign ('+' or '-'),
// digits with an optional decimal point, an optional exponent, and ',' group separators in the whole
// part only when asked. "3abc", "", "1e", "--1" and "0x10" fail. A value that is not finite never comes
// out of the parser: "NaN", "Infinity" and magnitudes beyond the type's range are refused, so such text
// cannot reach the simulation. Magnitudes too small for the type read as (signed) zero, as the runtime
// does. On failure the output is left as it was.

#include <string>
#include <string_view>

namespace hole {

class NumberText {
public:
    // --- formatting ---------------------------------------------------------------------------------
    // General text of a float: at most 7 significant digits ("0.5", "1E-05", "1.234568E+07").
    static std::string Format(float value);
    // General text of a double: at most 15 significant digits ("0.100000001490116" for 0.1f widened).
    static std::string Format(double value);
    // Shortest text that reads back as exactly the same value, in the same general style ("0.1" for
    // 0.1f, "0.300000012" for 0.3f + 1 ulp, "1E-05"): what files written by the engine store.
    static std::string FormatRoundTrip(float value);
    static std::string FormatRoundTrip(double value);
    static std::string Format(int value);
    static std::string Format(long long value);

    // --- parsing ------------------------------------------------------------------------------------
    // Reads a finite float; `allowGroupSeparators` accepts ',' between digits of the whole part.
    static bool TryParseFloat(std::string_view text, float& out, bool allowGroupSeparators = false);
    // Reads a finite double, same rules as TryParseFloat.
    static bool TryParseDouble(std::string_view text, double& out, bool allowGroupSeparators = false);
    // Reads an int: white space, sign and digits only (no point, no exponent); out of range fails.
    static bool TryParseInt(std::string_view text, int& out, bool allowGroupSeparators = false);

    // Whether TryParseDouble would accept the text.
    static bool IsFiniteNumber(std::string_view text, bool allowGroupSeparators = false);
};

}  // namespace hole
