/*
 * Turns text into AES-128-CBC ciphertext written as Base64, and back, with the cipher built from a
 * text key. Encryption goes from text to bytes to ciphertext to Base64, and TryDecrypt undoes
 * those steps, giving a reason when one fails. The text decryption calls build on it and differ in
 * how they report failure. The checksum pair wraps the same path, putting an MD5 hash before the
 * text and comparing it after decryption.
 */
#include "services/Encryption.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"

namespace Tandrel::Utils {

hole::Aes128Cbc Encryption::GetRijndaelManaged(std::string_view secretKey) {
    const hole::Aes128Cbc::Block block = hole::Aes128Cbc::BlockFromText(secretKey);
    return hole::Aes128Cbc(block, block);
}

hole::Bytes Encryption::Encrypt(const hole::Bytes& plainBytes, const hole::Aes128Cbc& cipher) {
    return cipher.Encrypt(plainBytes);
}

hole::Bytes Encryption::Decrypt(const hole::Bytes& encryptedData, const hole::Aes128Cbc& cipher) {
    std::string why;
    std::optional<hole::Bytes> plain = cipher.Decrypt(encryptedData, &why);
    // The byte overload reports failure by throwing, while the text calls use TryDecrypt and
    // return an empty value instead.
    if (!plain) throw std::runtime_error(why);
    return std::move(*plain);
}

std::string Encryption::Encrypt(std::string_view plainText, std::string_view key,
                                const ResultCallback& result) {
    return Encrypt(hole::BytesOf(plainText), key, result);
}

std::string Encryption::Encrypt(const hole::Bytes& plainBytes, std::string_view key, const ResultCallback&) {
    return hole::Base64::Encode(Encrypt(plainBytes, GetRijndaelManaged(key)));
}

// `why` is meaningful only when nullopt comes back; it then holds the reason from whichever step
// failed: Base64, the cipher or the UTF-8 test.
std::optional<std::string> Encryption::TryDecrypt(std::string_view encryptedText, std::string_view key,
                                                  std::string& why) {
    const std::optional<hole::Bytes> encrypted = hole::Base64::Decode(encryptedText, &why);
    if (!encrypted) return std::nullopt;
    const std::optional<hole::Bytes> plain = GetRijndaelManaged(key).Decrypt(*encrypted, &why);
    if (!plain) return std::nullopt;
    std::string text = hole::TextOf(*plain);
    // A wrong key passes the padding check now and then; its output is no UTF-8 text.
    if (!hole::IsValidUtf8(text)) {
        why = "The decrypted bytes are not UTF-8 text (a wrong key or corrupted data).";
        return std::nullopt;
    }
    return text;
}

// An empty return can mean a failure or a text that was empty; only the callback's argument tells
// them apart. When given, it is called once, before the return.
std::string Encryption::Decrypt(std::string_view encryptedText, std::string_view key,
                                const ResultCallback& result) {
    std::string why;
    std::optional<std::string> text = TryDecrypt(encryptedText, key, why);
    if (!text) {
        hole::Log::Warning("Decode Exception: " + why);
        if (result) result(false);
        return {};
    }
    if (result) result(true);
    return std::move(*text);
}

std::string Encryption::EncryptNetworkMessage(std::string_view plainText, std::string_view key) {
    return Encrypt(plainText, key);
}

// Has no callback, so a failure shows only as an empty string and a line on the error channel,
// where Decrypt logs a warning.
std::string Encryption::DecryptNetworkMessage(std::string_view encryptedText, std::string_view key) {
    std::string why;
    std::optional<std::string> text = TryDecrypt(encryptedText, key, why);
    if (!text) {
        hole::Log::Error("Decode Exception:" + why);
        return {};
    }
    return std::move(*text);
}

std::string Encryption::GetMD5Hash(std::string_view plainText) {
    return GetMD5Hash(hole::BytesOf(plainText));
}

std::string Encryption::GetMD5Hash(const hole::Bytes& plainBytes) {
    return hole::Md5::HexUpper(hole::Md5::Of(plainBytes));
}

// The plain form is 32 upper-case hex digits, a comma, then the text, so "a,b" becomes 32 + 1 + 3
// = 36 characters before encryption.
std::string Encryption::EncryptWithChecksum(std::string_view plainText, std::string_view key) {
    return Encrypt(GetMD5Hash(plainText) + "," + std::string(plainText), key);
}

bool Encryption::DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                     std::optional<std::string>& result) {
    // Cleared first, so every false return leaves `result` without a value, whatever the caller
    // passed in.
    result.reset();
    // A failed decryption gives an empty string, which holds no comma and so ends at the test
    // below.
    const std::string decrypted = Decrypt(encryptedText, key);
    // The first comma is the separator because hex digits contain none; later commas belong to the
    // text, so "a,b" comes back whole.
    const std::size_t comma = decrypted.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    std::string text = decrypted.substr(comma + 1);
    // The hash is recomputed from the text and compared in full, length and letter case included,
    // so a shortened or lower-case hash does not match.
    if (decrypted.compare(0, comma, GetMD5Hash(text)) != 0) return false;
    result = std::move(text);
    return true;
}

}  // namespace Tandrel::Utils
