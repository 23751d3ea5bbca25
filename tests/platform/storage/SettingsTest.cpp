#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "platform/storage/TempDataFolder.h"

using hole::Log;
using hole::LogChannel;
using hole::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
    }
    void TearDown() override { Log::SetEchoToStderr(true); }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes,
                          std::streamoff offset = 0) {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        if (!out) out.open(path, std::ios::binary | std::ios::out);
        out.seekp(offset);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Garbage(std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        return bytes;
    }

    hole::testsupport::TempDataFolder folder;
};

}  // namespace

TEST_F(SettingsTest, AbsentKeysReadAsZeroOrTheDefault) {
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 0);
    EXPECT_EQ(Settings::GetInt("_currentLevel", 5), 5);
    EXPECT_EQ(Settings::GetFloat("speed"), 0.0f);
    EXPECT_EQ(Settings::GetFloat("speed", 1.5f), 1.5f);
    EXPECT_EQ(Settings::GetString("name"), "");
    EXPECT_EQ(Settings::GetString("name", "none"), "none");
    EXPECT_FALSE(Settings::HasKey("_currentLevel"));
    // Nothing was opened by hand: the first call opened the data folder's file.
    EXPECT_EQ(Settings::FilePath(), folder.settingsFile());
    EXPECT_TRUE(std::filesystem::exists(folder.settingsFile()));
}

TEST_F(SettingsTest, ValuesReadBackAsWritten) {
    ASSERT_TRUE(Settings::SetInt("_currentLevel", 7));
    ASSERT_TRUE(Settings::SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(Settings::SetFloat("speed", 0.1f));
    ASSERT_TRUE(Settings::SetString("name", std::string("Ünïcode\0tail", 13)));
    ASSERT_TRUE(Settings::SetString("", "empty key"));
    ASSERT_TRUE(Settings::SetString("blank", ""));
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 7);
    EXPECT_EQ(Settings::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Settings::GetFloat("speed"), 0.1f);  // exactly the float written
    EXPECT_EQ(Settings::GetString("name"), std::string("Ünïcode\0tail", 13));
    EXPECT_EQ(Settings::GetString(""), "empty key");
    EXPECT_TRUE(Settings::HasKey("blank"));
    EXPECT_EQ(Settings::GetString("blank", "default"), "");  // stored empty text is not absent

    ASSERT_TRUE(Settings::SetInt("_currentLevel", 8));
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 8);
}

TEST_F(SettingsTest, AnotherTypeReadsAsTheDefault) {
    Settings::SetString("level", "3");
    Settings::SetFloat("ratio", 2.75f);
    Settings::SetInt("count", 4);
    EXPECT_EQ(Settings::GetInt("level", -1), -1);
    EXPECT_EQ(Settings::GetInt("ratio"), 0);
    EXPECT_EQ(Settings::GetFloat("count"), 0.0f);
    EXPECT_EQ(Settings::GetString("count", "x"), "x");
    EXPECT_TRUE(Settings::HasKey("count"));
    Settings::SetInt("level", 3);  // a write of another type replaces the value
    EXPECT_EQ(Settings::GetInt("level"), 3);
    EXPECT_EQ(Settings::GetString("level"), "");
}

TEST_F(SettingsTest, NonFiniteFloatsAreRefused) {
    Settings::SetFloat("speed", 2.0f);
    EXPECT_FALSE(Settings::SetFloat("speed", std::nanf("")));
    EXPECT_FALSE(Settings::SetFloat("speed", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(Settings::GetFloat("speed"), 2.0f);
    EXPECT_TRUE(Log::RecentContains("not finite", LogChannel::Warning));
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
    Settings::SetInts({{"a", 1}, {"b", 2}, {"c", 3}});
    EXPECT_TRUE(Settings::DeleteKey("a"));
    EXPECT_TRUE(Settings::DeleteKey("never-there"));
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("b"), 2);
    EXPECT_TRUE(Settings::DeleteAll());
    EXPECT_FALSE(Settings::HasKey("b"));
    EXPECT_EQ(Settings::GetInt("c"), 0);
}

TEST_F(SettingsTest, SetIntsKeepsAllOrNone) {
    ASSERT_TRUE(Settings::SetInts({{"_currentLevel", 1}, {"_currentLevelDisplay", 1}}));
    // A second connection makes the second write of the pair fail, as a full disk could.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.settingsFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER fail_second BEFORE INSERT ON settings "
                           "WHEN NEW.key = '_currentLevelDisplay' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    EXPECT_FALSE(Settings::SetInts({{"_currentLevel", 2}, {"_currentLevelDisplay", 2}}));
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 1);  // the first write was rolled back with the second
    EXPECT_EQ(Settings::GetInt("_currentLevelDisplay"), 1);
    EXPECT_TRUE(Log::RecentContains("_currentLevelDisplay", LogChannel::Warning));
    EXPECT_TRUE(Settings::SetInt("_currentLevel", 3));  // the store is usable afterwards
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 3);
}

// A child process writes and then ends without closing anything; the parent reads what was written.
TEST_F(SettingsTest, WritesSurviveTheProcessEndingAbruptly) {
    struct Case {
        const char* name;
        bool kill;
    };
    for (const Case c : {Case{"exit without closing", false}, Case{"SIGKILL right after the write", true}}) {
        SCOPED_TRACE(c.name);
        Settings::Close();
        std::filesystem::remove(folder.settingsFile());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings::Open(folder.settingsFile());
            Settings::SetString("note", "before");
            const bool ok = Settings::SetInts({{"_currentLevel", 5}, {"_currentLevelDisplay", 17}});
            if (c.kill) raise(SIGKILL);
            _exit(ok ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.kill) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        ASSERT_TRUE(Settings::Open(folder.settingsFile()));
        EXPECT_EQ(Settings::GetInt("_currentLevel"), 5);
        EXPECT_EQ(Settings::GetInt("_currentLevelDisplay"), 17);
        EXPECT_EQ(Settings::GetString("note"), "before");
        EXPECT_FALSE(Log::RecentContains("Settings", LogChannel::Warning));
    }
}

TEST_F(SettingsTest, ABadFileIsMovedAsideForAFreshStart) {
    struct Case {
        const char* name;
        std::size_t garbageAt;  // where garbage bytes overwrite a good settings file
    };
    // A file of garbage from its first byte, and a good header over damaged pages.
    const Case cases[] = {{"garbage", 0}, {"damaged pages", 4096}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        ASSERT_TRUE(Settings::Open(folder.settingsFile()));
        for (int i = 0; i < 300; ++i) Settings::SetString("key" + std::to_string(i), std::string(200, 'v'));
        Settings::Close();
        WriteFile(folder.settingsFile(), Garbage(8192), static_cast<std::streamoff>(c.garbageAt));
        const std::string badBytes = ReadFile(folder.settingsFile());
        Log::ClearRecent();

        EXPECT_TRUE(Settings::Open(folder.settingsFile()));
        const std::filesystem::path aside = folder.path() / ("settings.db.corrupt-" + std::to_string(n));
        EXPECT_TRUE(Log::RecentContains(aside.string(), LogChannel::Warning));
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(ReadFile(aside), badBytes);  // kept as it was, for a look later
        EXPECT_FALSE(Settings::HasKey("key1"));
        EXPECT_TRUE(Settings::SetInt("_currentLevel", 9));
        Settings::Close();
        ASSERT_TRUE(Settings::Open(folder.settingsFile()));
        EXPECT_EQ(Settings::GetInt("_currentLevel"), 9);
        EXPECT_TRUE(Settings::DeleteAll());
    }
}

TEST_F(SettingsTest, AnUnusableFolderFallsBackToMemory) {
    // A regular file where the folder should be: nothing can be created under it.
    const std::filesystem::path blocker = folder.path() / "not-a-folder";
    WriteFile(blocker, "x");
    EXPECT_FALSE(Settings::Open(blocker / "settings.db"));
    EXPECT_TRUE(Log::RecentContains("kept in memory", LogChannel::Error));
    EXPECT_TRUE(Settings::IsOpen());
    EXPECT_TRUE(Settings::SetInt("_currentLevel", 4));
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 4);
    EXPECT_EQ(Settings::FilePath(), std::filesystem::path());
}

// Out of descriptors, an intact file must not be taken for a bad one: it stays as it is, settings run
// in memory meanwhile, and the next open reads the stored values again.
TEST_F(SettingsTest, AFileThatCannotBeOpenedNowIsLeftAsItIs) {
    ASSERT_TRUE(Settings::Open(folder.settingsFile()));
    ASSERT_TRUE(Settings::SetInts({{"_currentLevel", 4}, {"_currentLevelDisplay", 11}}));
    Settings::Close();
    const std::string stored = ReadFile(folder.settingsFile());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = dup(0);  // every descriptor below it is taken
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit exhausted = saved;
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    const bool opened = Settings::Open(folder.settingsFile());
    const int levelMeanwhile = Settings::GetInt("_currentLevel", -1);
    const bool storedMeanwhile = Settings::SetInt("_currentLevel", 5);
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_FALSE(opened);
    EXPECT_TRUE(Log::RecentContains("left as it is", LogChannel::Error));
    EXPECT_EQ(levelMeanwhile, -1);  // the file could not even be read: absent
    EXPECT_TRUE(storedMeanwhile);   // kept in memory for the session
    EXPECT_TRUE(ReadFile(folder.settingsFile()) == stored);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();

    ASSERT_TRUE(Settings::Open(folder.settingsFile()));
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 4);
    EXPECT_EQ(Settings::GetInt("_currentLevelDisplay"), 11);
}

// A header that allows reading only (its write version past any SQLite's) opens without an error and
// would refuse every write, even copied into memory: the file is left as it is and the session's
// settings live in memory.
TEST_F(SettingsTest, AFileWhoseHeaderForbidsWritingIsLeftAsItIsAndSettingsLiveInMemory) {
    ASSERT_TRUE(Settings::Open(folder.settingsFile()));
    ASSERT_TRUE(Settings::SetInt("_currentLevel", 4));
    Settings::Close();
    WriteFile(folder.settingsFile(), std::string(1, '\x06'), 18);  // the file format write version
    const std::string stored = ReadFile(folder.settingsFile());

    EXPECT_FALSE(Settings::Open(folder.settingsFile()));
    EXPECT_TRUE(Log::RecentContains("allows reading only", LogChannel::Error));
    EXPECT_TRUE(Settings::SetInt("_currentLevel", 5));
    EXPECT_EQ(Settings::GetInt("_currentLevel"), 5);
    Settings::Close();
    EXPECT_TRUE(ReadFile(folder.settingsFile()) == stored);
}
