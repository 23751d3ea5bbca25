// Recording one analytics event with three parameters in the local event store, against the same
// row inserted through raw SQLite with the same schema and journal settings (WAL,
// synchronous=NORMAL), so the ratio shows what the store's lock, JSON text and timestamp add. Both
// run on a fresh file in a temporary folder.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/EventStore.h"

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_EventStoreRecord(benchmark::State& state) {
    TempFolder folder;
    hole::EventStore store;
    if (!store.Open(folder.path() / "events.db")) {
        state.SkipWithError("cannot open the event store");
        return;
    }
    nlohmann::ordered_json params;
    params["level"] = "lvl_3";
    params["score"] = 1200;
    params["ratio"] = 0.5;
    for (auto _ : state) store.Record("analytics", "event", "level_complete", params);
}
BENCHMARK(BM_EventStoreRecord);

void BM_RawSqliteInsert(benchmark::State& state) {
    TempFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path() / "raw.db").string().c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open sqlite");
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp REAL, client TEXT,"
                 " kind TEXT, name TEXT, parameters TEXT);"
                 "CREATE INDEX events_name ON events(name);",
                 nullptr, nullptr, nullptr);
    const std::string json = R"({"level":"lvl_3","score":1200,"ratio":0.5})";
    // Prepared once, as a store that writes many rows keeps it.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(
        db, "INSERT INTO events (timestamp, client, kind, name, parameters) VALUES (?, ?, ?, ?, ?)", -1,
        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_bind_double(stmt, 1, 1.0);
        sqlite3_bind_text(stmt, 2, "analytics", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, "event", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, "level_complete", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 5, json.c_str(), static_cast<int>(json.size()), SQLITE_STATIC);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteInsert);

}  // namespace

HOLE_BENCHMARK_MAIN()
