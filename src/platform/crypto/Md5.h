#pragma once
// MD5 digests on OpenSSL's EVP interface. Each call uses its own digest context, so calls may
// overlap on any number of threads.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace hole {

class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    static Digest Of(const std::uint8_t* data, std::size_t size);
    static Digest Of(const Bytes& bytes) { return Of(bytes.data(), bytes.size()); }
    // The digest as 32 upper-case hexadecimal digits, no separators.
    static std::string HexUpper(const Digest& digest);
};

}  // namespace hole
