/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions: valid text must survive a
 * round trip unchanged, and malformed input must come out as U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/services/JavaText.h"

namespace hole {
namespace {

TEST(JavaText, RoundTripsEveryKindOfCharacter) {
    // The length 10 keeps the embedded NUL and the text after it; built from the bare literal, the
    // string would end at "nul".
    const std::string texts[] = {"",      "plain;text", std::string("nul\0inside", 10),
                                 "Grüße", "日本語",     "emoji \xF0\x9F\x98\x80 beyond the BMP"};
    for (const std::string& text : texts) EXPECT_EQ(JavaText::ToUtf8(JavaText::ToUtf16(text)), text) << text;
    EXPECT_EQ(JavaText::ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(JavaText::ToUtf16(std::string("a\0b", 3)).size(), 3u);
}

TEST(JavaText, BrokenInputBecomesReplacementCharacters) {
    // The literal is split because \xFFb would be read as one longer hex escape.
    EXPECT_EQ(JavaText::ToUtf16("a\xFF"
                                "b"),
              u"a\uFFFDb");
    EXPECT_EQ(JavaText::ToUtf16("\xC3"), u"\uFFFD") << "cut short";
    EXPECT_EQ(JavaText::ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong";
    EXPECT_EQ(JavaText::ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "an encoded surrogate";
    EXPECT_EQ(JavaText::ToUtf8(std::u16string{u'x', 0xD800, u'y'}), "x\xEF\xBF\xBDy") << "unpaired surrogate";
    EXPECT_EQ(JavaText::ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hole
