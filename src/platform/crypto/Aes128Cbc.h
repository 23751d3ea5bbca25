#pragma once
// AES with a 128-bit key in CBC mode with PKCS#7 padding, on OpenSSL's EVP interface.
//
// A cipher holds its key and initialisation vector; every operation runs in a context of its own,
// so one cipher may be used from several threads at once. Both operations treat the whole input as
// one message (one final block operation).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace hole {

class Aes128Cbc {
public:
    using Block = std::array<std::uint8_t, 16>;

    Aes128Cbc(const Block& key, const Block& iv) : key_(key), iv_(iv) {}

    // The bytes of `text` cut to the first 16, or padded with zero bytes up to 16.
    static Block BlockFromText(std::string_view text);

    Bytes Encrypt(const Bytes& plain) const;
    // The plain bytes, or nothing with the reason in `error` (a wrong key or corrupted data mostly
    // shows as bad padding; input that is not whole blocks is refused).
    std::optional<Bytes> Decrypt(const Bytes& encrypted, std::string* error = nullptr) const;

    const Block& key() const { return key_; }
    const Block& iv() const { return iv_; }

private:
    Block key_;
    Block iv_;
};

}  // namespace hole
