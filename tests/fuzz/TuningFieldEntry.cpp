#include <cmath>
#include <cstring>
#include <string>

#include "debug/DebugField.h"
#include "fuzz/FuzzTargets.h"
#include "platform/core/NumberText.h"

namespace fuzz {
namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// A tuning field's text: a number that reads is finite, reads back from its own text, and reads
// the same as without group separators; text that does not read leaves the value as it was.
std::string TuningFieldEntry(std::string_view bytes) {
    const std::string text(bytes);
    constexpr float kBefore = 42.5f;
    float value = kBefore;
    const bool read = DebugField::ParseFieldText(text, value);
    float plain = kBefore;
    const bool readPlain = hole::NumberText::TryParseFloat(text, plain);
    if (readPlain && (!read || !SameBits(plain, value)))
        return "a number without separators reads otherwise with them allowed";
    if (!read) return SameBits(value, kBefore) ? std::string() : "text that is no number changed the value";
    if (!std::isfinite(value)) return "a value that is not finite came out";
    float back = 0.0f;
    if (!hole::NumberText::TryParseFloat(hole::NumberText::FormatRoundTrip(value), back) ||
        back != value)  // negative zero is written "0"
        return "the value does not read back from its own text";
    // What the panel shows after an edit reads again.
    float shown = 0.0f;
    if (!DebugField::ParseFieldText(hole::NumberText::Format(value), shown))
        return "the text the field shows does not read";
    return {};
}

}  // namespace fuzz
