#pragma once
// Encryption: the symmetric cipher behind saved data, a variant with an embedded checksum, a
// variant for network messages, and MD5 digests.
//
// Encrypted text: the UTF-8 bytes of the plain text under AES-128 in CBC mode with PKCS#7 padding,
// as standard Base64 with '=' padding and no line breaks. The key is the UTF-8 bytes of the key
// text cut to 16 bytes or padded with zero bytes up to 16, and the initialisation vector is the same
// 16 bytes, so `openssl enc -aes-128-cbc -base64 -A -K <hex> -iv <hex>` reads and writes the same
// text. Checksum envelope: the encrypted text of "<MD5 of P>,P".
//
// Every call has its own cipher and digest contexts, so all operations may run on any thread and
// overlap freely. Keys are never written to the log.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Bytes.h"

namespace Tandrel::Utils {

class Encryption {
public:
    using ResultCallback = std::function<void(bool)>;

    // A cipher set up for `secretKey` as the format says.
    static hole::Aes128Cbc GetRijndaelManaged(std::string_view secretKey);
    static hole::Bytes Encrypt(const hole::Bytes& plainBytes, const hole::Aes128Cbc& cipher);
    // Throws std::runtime_error with the reason on a wrong key or corrupted data.
    static hole::Bytes Decrypt(const hole::Bytes& encryptedData, const hole::Aes128Cbc& cipher);

    // The encrypted text of `plainText`; `result` is not used.
    static std::string Encrypt(std::string_view plainText, std::string_view key,
                               const ResultCallback& result = {});
    // The Base64 text of the encrypted bytes; `result` is not used.
    static std::string Encrypt(const hole::Bytes& plainBytes, std::string_view key,
                               const ResultCallback& result = {});
    // The plain text; `result` is told true on success. Text that is not Base64, a wrong key,
    // corrupted data or bytes that are not UTF-8 write "Decode Exception: <why>" on the warning
    // channel, tell `result` false and give empty text.
    static std::string Decrypt(std::string_view encryptedText, std::string_view key,
                               const ResultCallback& result = {});

    static std::string EncryptNetworkMessage(std::string_view plainText, std::string_view key);
    // The plain text, or empty text with "Decode Exception:<why>" on the error channel.
    static std::string DecryptNetworkMessage(std::string_view encryptedText, std::string_view key);

    // 32 upper-case hexadecimal digits.
    static std::string GetMD5Hash(std::string_view plainText);
    static std::string GetMD5Hash(const hole::Bytes& plainBytes);

    static std::string EncryptWithChecksum(std::string_view plainText, std::string_view key);
    // True with the text in `result` when the envelope decrypts and its digest matches the text;
    // otherwise false with `result` empty.
    static bool DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                    std::optional<std::string>& result);

private:
    // The plain text, or nothing with the reason in `why`.
    static std::optional<std::string> TryDecrypt(std::string_view encryptedText, std::string_view key,
                                                 std::string& why);
};

}  // namespace Tandrel::Utils
