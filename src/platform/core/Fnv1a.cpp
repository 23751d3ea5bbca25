/*
 * Folds each input into one running 64-bit state, so both the values and the order of the calls
 * shape the result; text, integers and floats all end up in the byte loop.
 */
#include "platform/core/Fnv1a.h"

#include <bit>
#include <cstdio>

namespace hole {

void Fnv1a::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        state_ ^= bytes[i];
        state_ *= kPrime;
    }
}

void Fnv1a::AddText(std::string_view text) {
    // The length first, so that "ab" + "c" and "a" + "bc" differ.
    AddU64(text.size());
    AddBytes(text.data(), text.size());
}

void Fnv1a::AddU64(std::uint64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    AddBytes(bytes, sizeof bytes);
}

// The 32-bit pattern is widened, so a float feeds eight bytes: 1.0f is 0x3F800000 and goes in as
// 00 00 80 3F 00 00 00 00.
void Fnv1a::AddFloat(float value) {
    AddU64(std::bit_cast<std::uint32_t>(value));
}

std::string Fnv1a::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
    return text;
}

}  // namespace hole
