// Files in the data folder: relative and absolute forms, the folder rule, atomic replacing, and the
// game key of the encoded form.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "services/Encryption.h"
#include "services/FileUtilities.h"

namespace fs = std::filesystem;
using Tandrel::Utils::Encryption;
using Tandrel::Utils::FileUtilities;

namespace {

// The rewriting child of the crash test: this test binary started again with HOLE_TEST_REWRITE_FILE
// set. It replaces that file with one of two large contents, alternately, until it is killed.
constexpr std::size_t kContentSize = 1 << 20;

// One mebibyte of one letter between '<' and '>'. The letter tells the two versions apart, and a
// file cut short or mixed from both equals neither.
hole::Bytes Content(char fill) {
    hole::Bytes bytes(kContentSize, static_cast<std::uint8_t>(fill));
    bytes.front() = '<';
    bytes.back() = '>';
    return bytes;
}

// The initialiser runs before main, so the child goes into its loop without reaching any test. In
// an ordinary run the variable is unset and this is false at once.
[[maybe_unused]] const bool kRewriteChild = [] {
    const char* path = std::getenv("HOLE_TEST_REWRITE_FILE");
    if (!path || !*path) return false;
    // Built once up front, so the child spends its time replacing the file and a kill is likely to
    // land in the middle of that.
    const hole::Bytes contents[2] = {Content('a'), Content('b')};
    // Has no way out by design: the parent ends it with a signal, and a child that stops by itself
    // counts as a failure.
    for (unsigned i = 0;; ++i) FileUtilities::SaveFileOtherThread(contents[i % 2], path);
}();

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileUtilitiesTest : public ::testing::Test {
protected:
    // Settings and the encryption switch belong to the whole process, so they are put back around
    // each test and the order of tests does not matter.
    FileUtilitiesTest() {
        hole::Log::SetEchoToStderr(false);
        hole::Services::Reset();
    }
    ~FileUtilitiesTest() override {
        FileUtilities::IS_ENCYPT_GAME = true;
        hole::Services::Reset();
        hole::Log::SetEchoToStderr(true);
    }
    // Puts the key into the service settings, from which FileUtilities takes its game key. The new
    // settings replace the old ones as a whole.
    void UseGameKey(const std::string& key) {
        hole::ServiceSettings settings;
        settings.SetText("file_encryption_key", key);
        hole::Services::SetSettings(settings);
    }

    hole::testsupport::TempDataFolder folder_;
};

}  // namespace

TEST_F(FileUtilitiesTest, RelativePathsLiveBelowTheDataFolder) {
    EXPECT_EQ(FileUtilities::GetWritableFolder(), folder_.path().string());
    EXPECT_EQ(FileUtilities::GetWritablePath("saves/slot1.dat"),
              folder_.path().string() + "/saves/slot1.dat");

    const hole::Bytes bytes = hole::BytesOf("progress");
    // Creates the missing "saves" folder on the way and returns the full path it wrote to.
    const auto saved = FileUtilities::SaveFile(bytes, "saves/slot1.dat");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, (folder_.path() / "saves/slot1.dat").string());
    EXPECT_EQ(FileUtilities::LoadFile("saves/slot1.dat"), bytes);
    // The second argument marks the path as absolute, so the value returned by SaveFile can be
    // passed straight back in.
    EXPECT_EQ(FileUtilities::LoadFile(*saved, true), bytes);
    const auto files = FileUtilities::GetFiles("saves");
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, std::vector<std::string>{*saved});

    EXPECT_TRUE(FileUtilities::DeleteFile("saves/slot1.dat"));
    // Deleting reports whether there was something to delete, so the second attempt gives false
    // and does not throw.
    EXPECT_FALSE(FileUtilities::DeleteFile("saves/slot1.dat"));
    EXPECT_FALSE(FileUtilities::LoadFile("saves/slot1.dat").has_value());
    // A missing folder gives no value at all, which a caller can tell apart from an empty list.
    EXPECT_FALSE(FileUtilities::GetFiles("nothing-here").has_value());
    FileUtilities::CreateDirectory("made/here");
    EXPECT_TRUE(fs::is_directory(folder_.path() / "made/here"));
}

TEST_F(FileUtilitiesTest, EmptyPathsGiveNothing) {
    EXPECT_FALSE(FileUtilities::LoadFile("").has_value());
    EXPECT_FALSE(FileUtilities::GetFiles("").has_value());
    EXPECT_FALSE(FileUtilities::IsFileExist(""));
    EXPECT_FALSE(FileUtilities::SaveFile(hole::BytesOf("x"), "").has_value());
    EXPECT_FALSE(FileUtilities::SaveFileOtherThread(hole::BytesOf("x"), "").has_value());
    EXPECT_FALSE(FileUtilities::DeleteFile(""));
}

TEST_F(FileUtilitiesTest, IsFileExistCreatesTheMissingFolder) {
    // The question has a side effect: the answer is no, yet the folder the file would go in now
    // exists. The file itself is not created.
    EXPECT_FALSE(FileUtilities::IsFileExist("new/folder/file.txt"));
    EXPECT_TRUE(fs::is_directory(folder_.path() / "new/folder"));
    EXPECT_FALSE(fs::exists(folder_.path() / "new/folder/file.txt"));
    FileUtilities::SaveFile(hole::BytesOf("x"), "new/folder/file.txt");
    EXPECT_TRUE(FileUtilities::IsFileExist("new/folder/file.txt"));
}

TEST_F(FileUtilitiesTest, RelativePathsThatLeaveTheDataFolderAreRefused) {
    // Something outside the data folder that an escaping path could reach.
    const fs::path outside = folder_.path().parent_path() / ("outside-" + folder_.path().filename().string());
    // The name is derived from the temporary folder's own, so it is unlikely to exist already and
    // a stray file there must come from this test.
    const std::string escape = "../" + outside.filename().string();
    // "a/../../x" goes down one level and up two, so looking at the start of a path is not enough.
    // Backslashes count as separators, and drive letters are refused on this platform too, with or
    // without a slash after the colon.
    for (const std::string& path : {escape, std::string("a/../../x"), std::string("..\\x"),
                                    std::string("/etc/x"), std::string("C:\\x"), std::string("c:x")}) {
        SCOPED_TRACE(path);
        // Refusal is an exception, unlike the empty result for an empty path, and it applies to
        // reading and asking as much as to writing.
        EXPECT_THROW(FileUtilities::SaveFile(hole::BytesOf("x"), path), std::invalid_argument);
        EXPECT_THROW(FileUtilities::IsFileExist(path), std::invalid_argument);
        EXPECT_THROW(FileUtilities::LoadFile(path), std::invalid_argument);
        EXPECT_THROW(FileUtilities::DeleteFile(path), std::invalid_argument);
    }
    EXPECT_THROW(FileUtilities::CreateDirectory(escape), std::invalid_argument);
    // The exceptions alone would not show that nothing was written before they were thrown.
    EXPECT_FALSE(fs::exists(outside));
    try {
        FileUtilities::SaveFile(hole::BytesOf("x"), "a/../../x");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "the path \"a/../../x\" would leave the data folder: it climbs out with \"..\"");
    }
    // Climbing back down inside is fine, and absolute paths are the caller's choice.
    EXPECT_TRUE(FileUtilities::SaveFile(hole::BytesOf("x"), "a/../b.txt").has_value());
    EXPECT_TRUE(fs::exists(folder_.path() / "b.txt"));
    EXPECT_TRUE(
        FileUtilities::SaveFile(hole::BytesOf("x"), (folder_.path() / "abs.txt").string(), true).has_value());
}

TEST_F(FileUtilitiesTest, ReplacingLeavesNoTemporaryFileBehind) {
    // The first content is longer than the second, so writing over it in place without cutting the
    // file would leave a tail behind "new".
    FileUtilities::SaveFile(hole::BytesOf("old and longer"), "f.txt");
    FileUtilities::SaveFile(hole::BytesOf("new"), "f.txt");
    EXPECT_EQ(Read(folder_.path() / "f.txt"), "new");
    // Counts the entries in the folder: just f.txt, so the temporary file used for replacing is
    // gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(FileUtilitiesTest, AReplacedFileIsNeverHalfWritten) {
    const fs::path target = folder_.path() / "save.dat";
    // A whole version is in place before the first child starts, so a kill that comes before its
    // first replacement still finds valid content.
    FileUtilities::SaveFileOtherThread(Content('a'), target.string());
    const std::string a = hole::TextOf(Content('a')), b = hole::TextOf(Content('b'));
    // A fixed seed gives the same series of delays in each run.
    std::mt19937 random(12345);
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("HOLE_TEST_REWRITE_FILE", target.c_str(), 1);
            // Starts this binary afresh, which leads into the rewriting loop before main. If the
            // loop were not entered, the program would just list its tests and exit, and the
            // signal check below would report it.
            execl("/proc/self/exe", "hole_tests", "--gtest_list_tests", static_cast<char*>(nullptr));
            // Reached only if execl fails. It leaves without running the destructors and exit
            // handlers copied from the parent, which would otherwise act on the parent's folder.
            _exit(127);
        }
        // Waits between 20,000 and 99,999 microseconds, so the kill falls at a different point of
        // the rewriting in each round.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 80000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing writes to the file while it is
        // being read.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own in round " << round;
        const std::string content = Read(target);
        // Either version is right, since the kill may come before or after a replacement; a
        // mixture or a shortened file is not.
        ASSERT_TRUE(content == a || content == b) << "round " << round << ": " << content.size() << " bytes";
    }
    // The killed writers may leave temporary files; the target was always whole.
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        // A killed writer has no chance to tidy up, so other files are accepted as long as their
        // names show they are its temporaries.
        if (entry.path() != target) {
            EXPECT_NE(entry.path().filename().string().find("save.dat.tmp-"), std::string::npos);
        }
    }
}

TEST_F(FileUtilitiesTest, EncodedDataUsesTheGameKeyAndPlainTextReadsBack) {
    UseGameKey("Ab12cd");
    const std::string encoded = FileUtilities::EncodeData("coins=12");
    // The stored form is plain Encryption::Encrypt with the key from the settings, with no header
    // or marker added.
    EXPECT_EQ(encoded, Encryption::Encrypt("coins=12", "Ab12cd"));
    EXPECT_EQ(FileUtilities::DecodeData(encoded), "coins=12");
    EXPECT_EQ(FileUtilities::DecodeData("coins=12"), "coins=12");  // never encrypted
    // With the switch off both directions hand the text through, so data encrypted earlier comes
    // back still encrypted.
    FileUtilities::IS_ENCYPT_GAME = false;
    EXPECT_EQ(FileUtilities::EncodeData("coins=12"), "coins=12");
    EXPECT_EQ(FileUtilities::DecodeData(encoded), encoded);
}

TEST_F(FileUtilitiesTest, AKeyOfTheWrongFormFailsInsteadOfWritingPlainText) {
    // A valid key has six characters, all letters or digits. The rows are too short (0 and 5), too
    // long (7 and 15), and of the right length but with a hyphen.
    for (const char* key : {"", "abc12", "abc1234", "abc-12", "dev-placeholder"}) {
        SCOPED_TRACE(key);
        UseGameKey(key);
        EXPECT_THROW(FileUtilities::EncodeData("coins=12"), std::runtime_error);
        // Decoding throws even for plain text that would need no key, so a bad setting shows up at
        // the first read and not at the next save.
        EXPECT_THROW(FileUtilities::DecodeData("coins=12"), std::runtime_error);
    }
}

TEST_F(FileUtilitiesTest, TheCommittedDevelopmentKeyHasTheRightForm) {
    // Sets no key of its own, so what is checked is the one in force after the fixture has reset
    // the services.
    EXPECT_TRUE(FileUtilities::IsValidGameKey(FileUtilities::ENCYPT_GAME_KEY()));
}
