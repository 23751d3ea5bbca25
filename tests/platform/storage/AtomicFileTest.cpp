#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/TempDataFolder.h"

using hole::AtomicFile;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the named files are in the folder: no temporary file was left behind.
std::size_t EntryCount(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

}  // namespace

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOne) {
    hole::testsupport::TempDataFolder folder;
    const auto path = folder.path() / "level.json";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, "first", &error)) << error;
    EXPECT_EQ(ReadFile(path), "first");
    ASSERT_TRUE(AtomicFile::Write(path, "second, longer", &error)) << error;
    EXPECT_EQ(ReadFile(path), "second, longer");
    EXPECT_EQ(EntryCount(folder.path()), 1u);
    // Readable like any other file the user writes, not private like a raw temporary file.
    const auto permissions = std::filesystem::status(path).permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_read, std::filesystem::perms::none);
    EXPECT_NE(permissions & std::filesystem::perms::group_read, std::filesystem::perms::none);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    hole::testsupport::TempDataFolder folder;
    const auto path = folder.path() / "level.json";
    ASSERT_TRUE(AtomicFile::Write(path, "old level"));

    // The disk "fills up" half way: the file-size limit makes write() fail with EFBIG.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = AtomicFile::Write(path, std::string(4096, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("level.json"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "old level");
    EXPECT_EQ(EntryCount(folder.path()), 1u);
}

TEST(AtomicFile, ATargetThatCannotBeReplacedIsReportedAndKept) {
    hole::testsupport::TempDataFolder folder;
    // A folder in the way: the rename fails, the folder and its contents stay.
    const auto blocked = folder.path() / "blocked";
    std::filesystem::create_directory(blocked);
    std::ofstream(blocked / "inside") << "kept";
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(blocked, "new", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(blocked / "inside"), "kept");
    EXPECT_EQ(EntryCount(folder.path()), 1u);
    // A missing folder: nothing is created.
    EXPECT_FALSE(AtomicFile::Write(folder.path() / "missing" / "level.json", "new", &error));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}
