/*
 * Hashes one buffer in a single init, update, final pass through OpenSSL and can write the 16-byte
 * result as text.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace hole {

Md5::Digest Md5::Of(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Digest digest{};
    unsigned int length = 0;
    // A null context ends the chain at its first test, before a call could use it. The length test
    // makes a digest of another size count as a failure too.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data, size) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size()) {
        throw std::runtime_error("MD5 is not available from the crypto library");
    }
    return digest;
}

std::string Md5::HexUpper(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high half goes first, so 0x3A gives "3" and then "A".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace hole
