#pragma once
// Text between C++ (UTF-8) and Java (UTF-16). JNI's own "modified UTF-8" calls mangle NUL and
// characters beyond the Basic Multilingual Plane, so the bridge converts itself; broken input
// (invalid UTF-8, unpaired surrogates) becomes U+FFFD instead of failing.

#include <string>
#include <string_view>

namespace hole {

class JavaText {
public:
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace hole
