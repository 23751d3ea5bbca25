// Strict Base64: what standard encoders write decodes, anything else is refused with a reason.

#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"

using hole::Base64;
using hole::BytesOf;
using hole::TextOf;

TEST(Base64, EncodesWithPaddingAndRoundTrips) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "w6l0w6kg4oKs"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded) << c.plain;
        const auto decoded = Base64::Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(TextOf(*decoded), c.plain);
    }
}

TEST(Base64, RefusesTextNoStandardEncoderWrites) {
    // Each of these is accepted, or misread, by OpenSSL's block decoder alone.
    const char* bad[] = {"Q===", "====", "Zg=",  "Zg",           "Zm9v Yg==", " Zm9v", "Zm9v\n",
                         "Zm=v", "Zh==", "Zm9=", "Zm9vYg==Zm9v", "Zm9v!A==",  "-_8="};
    for (const char* text : bad) {
        std::string why;
        EXPECT_FALSE(Base64::Decode(text, &why).has_value()) << text;
        EXPECT_NE(why.find("not a valid Base-64 string"), std::string::npos) << text;
    }
}
