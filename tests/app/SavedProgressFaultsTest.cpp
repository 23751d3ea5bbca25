#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "app/RestrictedHoleRun.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using hole::test::Restrictions;
using hole::test::RunHoleRestricted;

namespace {

// The game started on a data folder whose settings file cannot be used for writing now: the file must
// come through byte for byte, and the progress stored in it must show (now when it can be read, at the
// latest on the next start).
class SavedProgressFaults : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = hole::test::MakeTempDir("hole-faults");
        ASSERT_FALSE(folder_.empty());
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    fs::path file() const { return folder_ / "settings.db"; }

    // Writes the two level counters into `path` with the game's schema; with `pendingLevel` a second
    // pair is committed to the write-ahead log and left there, as a killed game leaves it.
    static void WriteCounters(const fs::path& path, int level, int display, int pendingLevel = -1,
                              int pendingDisplay = -1) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES('_currentLevel'," +
            std::to_string(level) + "),('_currentLevelDisplay'," + std::to_string(display) +
            "); PRAGMA wal_checkpoint(TRUNCATE);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        if (pendingLevel >= 0) {
            const std::string pending =
                "UPDATE settings SET value=" + std::to_string(pendingLevel) +
                " WHERE key='_currentLevel'; UPDATE settings SET value=" + std::to_string(pendingDisplay) +
                " WHERE key='_currentLevelDisplay';";
            ASSERT_EQ(sqlite3_exec(db, pending.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            // Copy the pair while the log still holds the commit; closing would fold it into the file.
            const fs::path kept = path.string() + ".kept";
            fs::copy_file(path, kept);
            fs::copy_file(path.string() + "-wal", kept.string() + "-wal");
            sqlite3_close(db);
            fs::rename(kept, path);
            fs::rename(kept.string() + "-wal", path.string() + "-wal");
            fs::remove(path.string() + "-shm");
            return;
        }
        sqlite3_close(db);
    }

    using Files = std::map<std::string, std::string>;

    // Every settings file in the folder (the database, its journals, and any copy moved aside) with its
    // bytes. The game's other files may come and go.
    Files Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().rfind("settings.db", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>()};
        }
        return files;
    }

    // A run of one level with the autopilot: it prints the shown level number and the template.
    hole::test::ProcessResult PlayOneLevel(Restrictions limits = {}) const {
        return RunHoleRestricted(
            {"--headless", "--autoplay", "--levels", "1", "--data-dir", folder_.string()}, limits);
    }

    // The names of the files that appeared, went or changed since `before` (empty: all as they were).
    std::string ChangedSince(const Files& before) const {
        const Files now = Snapshot();
        std::string changed;
        for (const auto& [name, bytes] : before) {
            const auto it = now.find(name);
            if (it == now.end())
                changed += name + " (gone) ";
            else if (it->second != bytes)
                changed += name + " (changed) ";
        }
        for (const auto& [name, bytes] : now)
            if (!before.count(name)) changed += name + " (new) ";
        return changed;
    }

    static bool RunningAsRoot() { return geteuid() == 0; }

    fs::path folder_;
};

TEST_F(SavedProgressFaults, AReadOnlyDataFolderShowsTheStoredProgressAndStoresNothing) {
    if (RunningAsRoot() && !hole::test::UnprivilegedUser()) GTEST_SKIP() << "no unprivileged account";
    WriteCounters(file(), 3, 7);
    const auto before = Snapshot();
    // Nobody but the owner may write the folder or the file: the unprivileged child can only read.
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(file(), fs::perms::owner_write, fs::perm_options::remove);

    const auto run = PlayOneLevel({.unprivileged = true});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 8 (template 3): won"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("will not be stored"), std::string::npos) << run.output;
    EXPECT_EQ(ChangedSince(before), "") << run.output;
    // Nor can the log file be made there: said once.
    const std::string logFault = "cannot write the log file";
    const std::size_t first = run.output.find(logFault);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(logFault, first + 1), std::string::npos) << run.output;
}

TEST_F(SavedProgressFaults, AnUnreadableWriteAheadLogLeavesTheSaveForTheNextStart) {
    if (RunningAsRoot() && !hole::test::UnprivilegedUser()) GTEST_SKIP() << "no unprivileged account";
    WriteCounters(file(), 3, 7, 5, 12);
    const fs::path wal = file().string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    // The child may write the folder and the database file, but not open the log.
    fs::permissions(folder_, fs::perms::all);
    if (RunningAsRoot()) {
        const passwd* nobody = hole::test::UnprivilegedUser();
        ASSERT_EQ(chown(file().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    fs::permissions(wal, fs::perms::owner_read | fs::perms::owner_write);
    const auto before = Snapshot();

    const auto run = PlayOneLevel({.unprivileged = true});
    EXPECT_NE(run.output.find("left as it is"), std::string::npos) << run.output;
    EXPECT_EQ(ChangedSince(before), "") << run.output;

    // The pair committed to the log is the progress the next start plays from.
    const auto later = PlayOneLevel();
    EXPECT_NE(later.output.find("level 13 (template 5): won"), std::string::npos) << later.output;
}

TEST_F(SavedProgressFaults, RunningOutOfDescriptorsLeavesTheSaveForTheNextStart) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need descriptors too: out of them they report faults that are not
    // there and stop the game. The release tree runs this; SettingsTest covers the rule in process.
    GTEST_SKIP() << "needs a build without sanitizers";
#endif
    WriteCounters(file(), 3, 7);
    const auto before = Snapshot();
    // Where the descriptors run out depends on what opened before the settings; every limit in the
    // range is tried, and one of them must catch the settings file. Started in the game scene, the
    // settings are opened before the service workers open their stores.
    int caught = 0;
    for (int limit = 4; limit <= 16; ++limit) {
        SCOPED_TRACE("descriptor limit " + std::to_string(limit));
        const auto run = RunHoleRestricted(
            {"--headless", "--scene", "game", "--frames", "120", "--data-dir", folder_.string()},
            {.descriptorLimit = limit});
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
                << entry.path() << "\n"
                << run.output;
        ASSERT_TRUE(fs::exists(file())) << run.output;
        if (run.output.find("left as it is") == std::string::npos) continue;
        ++caught;
        EXPECT_TRUE(Snapshot().at("settings.db") == before.at("settings.db")) << run.output;
    }
    EXPECT_GT(caught, 0) << "no descriptor limit made the settings file fail to open";

    const auto later = PlayOneLevel();
    EXPECT_NE(later.output.find("level 8 (template 3): won"), std::string::npos) << later.output;
}

}  // namespace
