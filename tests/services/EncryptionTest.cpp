// The saved-data cipher against the openssl command (both ways), the checksum envelope, failures on
// the log, and digests from several threads.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/storage/TempDataFolder.h"
#include "services/Encryption.h"

using hole::Log;
using hole::LogChannel;
using Tandrel::Utils::Encryption;

namespace {

// Writes the high half of each byte first, so 0x4B becomes "4b", which is the form openssl takes
// for keys and IVs.
std::string Hex(const hole::Aes128Cbc::Block& block) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : block) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// Binary mode keeps the bytes as they are, so the comparison is exact.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EncryptionTest : public ::testing::Test {
protected:
    // Failures are logged on purpose in these tests, so the echo is turned off for their duration
    // and the recent lines start empty.
    EncryptionTest() {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
    }
    ~EncryptionTest() override { Log::SetEchoToStderr(true); }

    // Runs `openssl enc` on `input` with the key block of `key`; false when the command fails.
    bool OpenSsl(bool decrypt, const std::string& key, const std::string& input, std::string& output) {
        const std::filesystem::path in = folder_.path() / "in", out = folder_.path() / "out";
        // The stream is a temporary and closes at the end of this statement, so the input is on
        // disk before the command starts.
        std::ofstream(in, std::ios::binary) << input;
        const std::string hex = Hex(hole::Aes128Cbc::BlockFromText(key));
        // The key block serves as the IV as well, matching Encryption. Option -A keeps the Base64
        // on a single line, without which the output could not be compared with ours as text.
        const std::string command = std::string("openssl enc ") + (decrypt ? "-d " : "") +
                                    "-aes-128-cbc -base64 -A -K " + hex + " -iv " + hex + " -in '" +
                                    in.string() + "' -out '" + out.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return false;
        output = ReadAll(out);
        return true;
    }

    hole::testsupport::TempDataFolder folder_;
};

// One text and key to be encrypted by both sides, with a name for the failure message.
struct InteropCase {
    const char* name;
    std::string text;
    std::string key;
};

// The lengths matter in bytes, not characters. A text of exactly 16 bytes gets a full block of
// padding, giving 32 bytes or 44 Base64 characters, and the empty text still gives one block of
// 16. The keys cover those that are padded, those that fit exactly and those that are cut.
const InteropCase kInterop[] = {
    {"ascii, short key", "level=7;coins=120", "ab12cd"},
    {"non-ascii, 16-byte key", "h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC \xF0\x9F\x95\xB3", "0123456789abcdef"},
    {"empty, long key", "", "a key that is much longer than sixteen bytes"},
    {"block-sized, non-ascii key", "exactly16bytes!!", "cl\xC3\xA9"},
};

}  // namespace

TEST_F(EncryptionTest, OpensslDecryptsWhatWeEncryptAndTheReverse) {
    // A machine without the command skips the test and does not fail it.
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    for (const InteropCase& c : kInterop) {
        SCOPED_TRACE(c.name);
        const std::string ours = Encryption::Encrypt(c.text, c.key);
        std::string theirsPlain;
        // The assertion stops here when the command fails, since its output would then not be
        // worth comparing.
        ASSERT_TRUE(OpenSsl(true, c.key, ours, theirsPlain));
        EXPECT_EQ(theirsPlain, c.text);

        std::string theirs;
        ASSERT_TRUE(OpenSsl(false, c.key, c.text, theirs));
        EXPECT_EQ(theirs, ours);  // the same key and IV give the same text
        // Starts as false, so the check further down proves that the callback ran and was given
        // true.
        bool told = false;
        EXPECT_EQ(Encryption::Decrypt(theirs, c.key, [&](bool ok) { told = ok; }), c.text);
        EXPECT_TRUE(told);
    }
}

TEST_F(EncryptionTest, KeysAreCutOrPaddedToSixteenBytes) {
    const std::string text = "same text";
    // Bytes beyond the sixteenth have no effect on the key.
    EXPECT_EQ(Encryption::Encrypt(text, "0123456789abcdefEXTRA"),
              Encryption::Encrypt(text, "0123456789abcdef"));
    // The length of 6 is given explicitly because a string built from the literal alone would end
    // at the first zero byte. Equal results show that short keys are filled up with zero bytes.
    EXPECT_EQ(Encryption::Encrypt(text, "abc"), Encryption::Encrypt(text, std::string("abc\0\0\0", 6)));
    // Guards against a key that is ignored altogether, which would pass the two checks above.
    EXPECT_NE(Encryption::Encrypt(text, "abc"), Encryption::Encrypt(text, "abd"));
    EXPECT_EQ(Encryption::EncryptNetworkMessage(text, "abc"), Encryption::Encrypt(text, "abc"));
}

TEST_F(EncryptionTest, DecryptFailuresWarnOnceTellFalseAndGiveEmptyText) {
    const std::string good = Encryption::Encrypt("secret", "key1");
    // The rows fail at different stages. The first two are not valid Base64, as "Q===" has too
    // many padding signs. Four Base64 characters such as "QUJD" hold 3 bytes, which is no multiple
    // of 16. The wrong key decodes well and fails only at the block padding; text and keys are
    // fixed, so that outcome is the same in each run.
    const struct {
        const char* name;
        std::string text;
        std::string key;
    } cases[] = {{"not base64", "this is not base64!", "key1"},
                 {"bad padding", "Q===", "key1"},
                 {"wrong key", good, "key2"},
                 {"not whole blocks", "QUJD", "key1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearRecent();
        int calls = 0;
        // Starts as true, so a callback that never ran cannot pass for a reported failure.
        bool told = true;
        EXPECT_EQ(Encryption::Decrypt(c.text, c.key, [&](bool ok) { ++calls, told = ok; }), "");
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(told);
        EXPECT_EQ(Log::CountRecent("Decode Exception: ", LogChannel::Warning), 1u);
        // Together with the line above: one warning, and nothing else on any channel.
        EXPECT_EQ(Log::Recent().size(), 1u);
    }
}

TEST_F(EncryptionTest, NetworkMessageFailureGoesToTheErrorChannel) {
    EXPECT_EQ(Encryption::DecryptNetworkMessage("%%%", "key"), "");
    // The network form has no callback and logs as an error, and its text has no space after the
    // colon, unlike the warning of Decrypt.
    EXPECT_TRUE(
        Log::RecentContains("Decode Exception:The input is not a valid Base-64 string", LogChannel::Error));
    EXPECT_FALSE(Log::RecentContains("Decode Exception", LogChannel::Warning));
    EXPECT_EQ(Encryption::DecryptNetworkMessage(Encryption::EncryptNetworkMessage("ping", "key"), "key"),
              "ping");
}

TEST_F(EncryptionTest, ChecksumEnvelopeKeepsCommasAndCatchesChanges) {
    std::optional<std::string> result;
    // Commas inside, doubled and at the end: splitting at each comma, or at the last one, would
    // lose part of this text.
    const std::string text = "a,b,,c,";
    const std::string envelope = Encryption::EncryptWithChecksum(text, "k");
    ASSERT_TRUE(Encryption::DecryptWithChecksum(envelope, "k", result));
    EXPECT_EQ(result, text);
    // Shows the layout inside the cipher: digest, comma, text. The digest is hexadecimal and holds
    // no comma, so the first comma is the divider and later ones belong to the text.
    EXPECT_EQ(Encryption::Decrypt(envelope, "k"), Encryption::GetMD5Hash(text) + "," + text);

    const struct {
        const char* name;
        std::string encrypted;
    } refused[] = {
        {"changed text", Encryption::Encrypt(Encryption::GetMD5Hash(text) + "," + text + "!", "k")},
        {"digest in lower case", Encryption::Encrypt("a0b1" + std::string(28, 'c') + ",x", "k")},
        {"no comma", Encryption::Encrypt("nocomma", "k")},
        {"comma first", Encryption::Encrypt(",text", "k")},
        {"not decryptable", "@@@@"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to prove that a refusal clears the result and does not leave an older
        // value for the caller to mistake for the new one.
        result = "left over";
        EXPECT_FALSE(Encryption::DecryptWithChecksum(c.encrypted, "k", result));
        EXPECT_FALSE(result.has_value());
    }
}

TEST_F(EncryptionTest, Md5DigestIsUpperCaseHex) {
    EXPECT_EQ(Encryption::GetMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Encryption::GetMD5Hash("The quick brown fox jumps over the lazy dog"),
              "9E107D9D372BB6826BD81D3542A419D6");
    // The overload for bytes and the one for text must agree, here on one character of two bytes.
    EXPECT_EQ(Encryption::GetMD5Hash(hole::BytesOf("\xC3\xA9")), Encryption::GetMD5Hash("\xC3\xA9"));
}

TEST(EncryptionThreads, OverlappingDigestsDoNotDisturbEachOther) {
    const std::string inputs[] = {"", "a", "The quick brown fox jumps over the lazy dog",
                                  std::string(100000, 'x')};
    std::string expected[4];
    // Worked out before a second thread exists, so these serve as the undisturbed reference.
    for (int i = 0; i < 4; ++i) expected[i] = Encryption::GetMD5Hash(inputs[i]);
    // Counted atomically because all the threads add to it, and compared once, after they have
    // joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                // Neighbouring threads work on different inputs at the same round: in round 0,
                // threads 0 to 3 take inputs 0 to 3. A buffer or digest state shared between calls
                // would mix them up.
                const int i = (t + round) % 4;
                if (Encryption::GetMD5Hash(inputs[i]) != expected[i]) ++wrong;
                if (Encryption::Decrypt(Encryption::Encrypt(inputs[i], "k"), "k") != inputs[i]) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
