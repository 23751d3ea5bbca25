#pragma once
// A byte buffer, the unit the crypto primitives read and write.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hole {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a text, as they are (UTF-8 for the engine's strings).
inline Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The bytes as a string, unchanged.
inline std::string TextOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace hole
