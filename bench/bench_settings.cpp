// One durable settings write and one read, on a fresh settings file in a temporary folder, each beside
// raw SQLite doing the same with the same schema and pragmas (WAL, synchronous=FULL, a table without
// row ids) through statements prepared once, so the ratio shows what the settings layer adds.
// The write includes the sync to disk, so its figure depends on the file system that holds
// $TMPDIR (tmpfs makes the sync free; a real disk does not).

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "platform/storage/Settings.h"

namespace {

class TempSettings {
public:
    TempSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        hole::Settings::Open(folder_ / "settings.db");
    }
    ~TempSettings() {
        hole::Settings::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

void BM_SettingsSetInt(benchmark::State& state) {
    TempSettings settings;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hole::Settings::SetInt("_currentLevel", ++value));
    }
}
BENCHMARK(BM_SettingsSetInt);

void BM_SettingsSetIntsPair(benchmark::State& state) {
    TempSettings settings;
    int value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(
            hole::Settings::SetInts({{"_currentLevel", value}, {"_currentLevelDisplay", value}}));
    }
}
BENCHMARK(BM_SettingsSetIntsPair);

void BM_SettingsGetInt(benchmark::State& state) {
    TempSettings settings;
    hole::Settings::SetInt("_currentLevel", 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hole::Settings::GetInt("_currentLevel"));
    }
}
BENCHMARK(BM_SettingsGetInt);

// Raw SQLite with the settings file's schema, pragmas and statements.
class RawSettings {
public:
    RawSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        ok_ = sqlite3_open_v2((folder_ / "settings.db").string().c_str(), &db_,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db_,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                           "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)"
                           " WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db_,
                                 "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE"
                                 " SET value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db_, "SELECT value FROM settings WHERE key = ?1", -1,
                                 SQLITE_PREPARE_PERSISTENT, &select_, nullptr) == SQLITE_OK;
    }
    ~RawSettings() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ok() const { return ok_; }
    bool SetInt(const char* key, int value) {
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, value);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        return rc == SQLITE_DONE;
    }
    int GetInt(const char* key) {
        sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
        const int value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : 0;
        sqlite3_reset(select_);
        return value;
    }

private:
    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    bool ok_ = false;
};

void BM_RawSqliteSetInt(benchmark::State& state) {
    RawSettings raw;
    if (!raw.ok()) {
        state.SkipWithError("cannot open sqlite");
        return;
    }
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.SetInt("_currentLevel", ++value));
}
BENCHMARK(BM_RawSqliteSetInt);

void BM_RawSqliteGetInt(benchmark::State& state) {
    RawSettings raw;
    if (!raw.ok()) {
        state.SkipWithError("cannot open sqlite");
        return;
    }
    raw.SetInt("_currentLevel", 12);
    for (auto _ : state) benchmark::DoNotOptimize(raw.GetInt("_currentLevel"));
}
BENCHMARK(BM_RawSqliteGetInt);

}  // namespace

HOLE_BENCHMARK_MAIN()
