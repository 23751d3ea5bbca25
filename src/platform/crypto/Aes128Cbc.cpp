/*
 * Passes a whole message through OpenSSL's EVP calls in the fixed order init, update, final, where
 * the final call adds or checks the padding. Encrypt and Decrypt each take a new context from
 * NewContext and only read the key and vector, so no cipher state carries over between calls. The
 * two report failure differently: Encrypt throws, while Decrypt returns nothing and gives a
 * reason. A context that cannot be created throws from both.
 */
#include "platform/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace hole {
namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Context NewContext() {
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::runtime_error("the crypto library cannot create a cipher context");
    return context;
}

}  // namespace

Aes128Cbc::Block Aes128Cbc::BlockFromText(std::string_view text) {
    Block block{};
    std::copy_n(text.begin(), std::min(text.size(), block.size()), block.begin());
    return block;
}

Bytes Aes128Cbc::Encrypt(const Bytes& plain) const {
    const Context context = NewContext();
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 plain bytes become 16 and 16
    // become 32. The resize below trims the rest.
    Bytes out(plain.size() + 16);
    int written = 0, last = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key_.data(), iv_.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        throw std::runtime_error("AES-128-CBC encryption failed in the crypto library");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::optional<Bytes> Aes128Cbc::Decrypt(const Bytes& encrypted, std::string* error) const {
    auto fail = [&](const char* why) -> std::optional<Bytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Even an empty message encrypts to one full block of padding, so empty input cannot be a
    // ciphertext.
    if (encrypted.empty() || encrypted.size() % 16 != 0)
        return fail("The input data is not a complete block.");
    const Context context = NewContext();
    Bytes out(encrypted.size() + 16);
    int written = 0, last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key_.data(), iv_.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), out.data(), &written, encrypted.data(),
                          static_cast<int>(encrypted.size())) != 1) {
        return fail("The cipher could not be run on the input.");
    }
    // The update holds back the last block because its padding can be judged only once the input
    // has ended. For 32 bytes in, it writes 16, and this call adds 0 to 15 more.
    if (EVP_DecryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        return fail("Padding is invalid and cannot be removed (a wrong key or corrupted data).");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace hole
