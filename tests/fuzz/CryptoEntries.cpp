#include <optional>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/crypto/Base64.h"
#include "services/Encryption.h"

namespace fuzz {
namespace {

using Tandrel::Utils::Encryption;

// The first byte says how many of the next bytes are the key (0..32); the rest is the text.
struct KeyAndText {
    std::string_view key;
    std::string_view text;
};
KeyAndText Split(std::string_view bytes) {
    if (bytes.empty()) return {};
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(bytes[0]) % 33, bytes.size() - 1);
    return {bytes.substr(1, length), bytes.substr(1 + length)};
}

}  // namespace

// Strict decoding: only text a standard encoder writes decodes, so it encodes back to itself.
std::string Base64Entry(std::string_view bytes) {
    std::string error;
    const std::optional<hole::Bytes> decoded = hole::Base64::Decode(bytes, &error);
    if (!decoded) return error.empty() ? "refused without a reason" : std::string();
    if (hole::Base64::Encode(*decoded) != bytes) return "decoded text does not encode back to itself";
    return {};
}

// The cipher is deterministic for a key (the key is the vector too), so a text that decrypts is
// exactly the encryption of what it decrypts to; anything else gives empty text and false.
std::string DecryptEntry(std::string_view bytes) {
    const auto [key, text] = Split(bytes);
    int told = 0;
    bool success = false;
    const std::string plain = Encryption::Decrypt(text, key, [&](bool ok) {
        ++told;
        success = ok;
    });
    if (told != 1) return "the result was told " + std::to_string(told) + " times";
    if (!success) return plain.empty() ? std::string() : "a failed decryption gave text";
    if (Encryption::Encrypt(plain, key) != text) return "the decrypted text does not encrypt back";
    return {};
}

std::string DecryptChecksumEntry(std::string_view bytes) {
    const auto [key, text] = Split(bytes);
    std::optional<std::string> result = "left over";
    const bool ok = Encryption::DecryptWithChecksum(text, key, result);
    if (ok != result.has_value()) return "the answer and the result disagree";
    if (!ok) return {};
    std::optional<std::string> again;
    if (!Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(*result, key), key, again) ||
        again != result)
        return "the text does not come back through a new envelope";
    return {};
}

}  // namespace fuzz
