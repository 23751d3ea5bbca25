#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks) on OpenSSL's block coder.
//
// Decoding is strict: the text must be whole groups of four characters of the alphabet, with '='
// only as the last one or two characters of the last group and the unused bits of a padded group
// zero. OpenSSL's block decoder alone accepts text such as "Q===" or embedded blanks; those are
// refused here, so only text that some standard encoder could have written decodes.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace hole {

class Base64 {
public:
    static std::string Encode(const Bytes& bytes);
    static std::string Encode(std::string_view text) { return Encode(BytesOf(text)); }
    // The decoded bytes, or nothing with the reason in `error` (when given).
    static std::optional<Bytes> Decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace hole
