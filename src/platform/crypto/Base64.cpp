#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

namespace hole {
namespace {

// The 6-bit value of an alphabet character, or -1.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Checks the text against the strict form; `padding` receives the number of '=' at its end.
bool IsStrictBase64(std::string_view text, std::size_t& padding, std::string* error) {
    if (text.size() % 4 != 0)
        return Fail(error, "The input is not a valid Base-64 string: its length is not a multiple of 4");
    padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (SextetOf(text[i]) < 0)
            return Fail(error,
                        "The input is not a valid Base-64 string: a character outside the alphabet at " +
                            std::to_string(i));
    }
    if (padding > 0) {
        // The bits after the last whole byte must be zero: 4 bits with "==", 2 bits with "=".
        const int last = SextetOf(text[text.size() - 1 - padding]);
        const int unused = padding == 2 ? 0x0F : 0x03;
        if ((last & unused) != 0)
            return Fail(error, "The input is not a valid Base-64 string: the padded group has stray bits");
    }
    return true;
}

}  // namespace

std::string Base64::Encode(const Bytes& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text, std::string* error) {
    std::size_t padding = 0;
    if (!IsStrictBase64(text, padding, error)) return std::nullopt;
    if (text.empty()) return Bytes{};
    Bytes out(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) != out.size()) {
        Fail(error, "The input is not a valid Base-64 string");
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace hole
