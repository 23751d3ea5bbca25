#pragma once
// FNV-1a, 64 bits: a small, fast, well-known checksum over bytes, the same on every platform and
// compiler. Not a cryptographic hash; it fingerprints values (a run's transforms) to compare them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hole {

class Fnv1a {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    // --- feeding --------------------------------------------------------------------------------
    void AddBytes(const void* data, std::size_t size);
    void AddText(std::string_view text);
    // Integers go in as their 8 little-endian bytes, whatever the machine's byte order.
    void AddU64(std::uint64_t value);
    // A float goes in as its exact bit pattern (so -0.0 and 0.0 differ, and every NaN is its own).
    void AddFloat(float value);

    // --- result ---------------------------------------------------------------------------------
    std::uint64_t value() const { return state_; }
    // The value as 16 lower-case hexadecimal digits.
    std::string Hex() const;

private:
    std::uint64_t state_ = kOffsetBasis;
};

}  // namespace hole
