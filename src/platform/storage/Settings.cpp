#include "platform/storage/Settings.h"

#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/StoreFileFault.h"

namespace hole {
namespace {

// Journal: WAL with synchronous=FULL. Every commit appends to the write-ahead log and syncs it before
// COMMIT returns, so a value survives a killed process and a power cut alike; that is one sync per write
// where the rollback journal needs several (journal, database, directory). With synchronous=NORMAL a WAL
// commit would survive a killed process but not a power cut, which is not enough for a won level.
// Should the file system not support WAL, SQLite keeps its rollback journal, also durable under FULL.
constexpr const char* kSetupSql[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=FULL",
    // No declared type on `value`: SQLite keeps each value as the type it was written with.
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
};

enum Statement { Select, Upsert, Exists, Remove, RemoveAll, Begin, Commit, Rollback, StatementCount };

constexpr const char* kStatementSql[StatementCount] = {
    "SELECT value FROM settings WHERE key = ?1",
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT 1 FROM settings WHERE key = ?1",
    "DELETE FROM settings WHERE key = ?1",
    "DELETE FROM settings",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[StatementCount] = {};
    std::filesystem::path path;  // empty while in memory
};

Store& TheStore() {
    static Store store;
    return store;
}

void Disconnect() {
    Store& store = TheStore();
    for (sqlite3_stmt*& statement : store.statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (store.db) sqlite3_close(store.db);
    store.db = nullptr;
    store.path.clear();
}

bool IsCorruptFile(int rc) {
    return ClassifyStoreResult(rc) == StoreFileFault::Corrupt;
}

// "file:" URI of `path` with `query`; the characters a URI gives meaning to are escaped.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Copies the database in the file at `from` into the open connection `into`.
int Backup(sqlite3* into, const std::string& from, std::string& error) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(source, 1);
        sqlite3_busy_timeout(source, 2000);
        sqlite3_backup* backup = sqlite3_backup_init(into, "main", source, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(into);
        }
    }
    if (rc != SQLITE_OK) error = sqlite3_errstr(rc);
    sqlite3_close(source);
    return rc;
}

// Copies the settings stored at `from` into `into`, reading the file without ever writing it (nor a
// journal beside it): the read-only way to take over stored settings.
int CopyFrom(sqlite3* into, const std::filesystem::path& from, std::string& error) {
    const int rc = Backup(into, FileUri(from, "mode=ro"), error);
    if (rc == SQLITE_OK) return rc;
    // A write-ahead-log file needs its index file beside it, which a read-only folder cannot get. With
    // no log left over the database file holds every commit, and may be read as it lies.
    std::error_code ignored;
    if (std::filesystem::exists(from.string() + "-wal", ignored) || ignored) return rc;
    error.clear();
    return Backup(into, FileUri(from, "immutable=1"), error);
}

// Opens `name` (a file, or ":memory:") with the schema and statements ready; with `seed`, the settings
// stored in that file are copied in first. On failure nothing is left open and `error` says why.
int Connect(const std::string& name, std::string& error, const std::filesystem::path& seed = {}) {
    Store& store = TheStore();
    int rc = sqlite3_open_v2(name.c_str(), &store.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(store.db, 1);
        sqlite3_busy_timeout(store.db, 2000);
        // A file that can be read but not written opens without an error; its writes would all fail.
        if (sqlite3_db_readonly(store.db, "main") == 1) {
            rc = SQLITE_READONLY;
            error = "the file is read-only";
        }
    }
    if (rc == SQLITE_OK && !seed.empty()) rc = CopyFrom(store.db, seed, error);
    if (rc == SQLITE_OK) {
        for (const char* sql : kSetupSql) {
            rc = sqlite3_exec(store.db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) break;
        }
    }
    if (rc == SQLITE_OK) {
        // A file whose header allows reading only (a newer file format, or bytes damaged there) opens
        // without an error and refuses every write later, and so does a copy of it in memory: try
        // to write once now (nothing is written). Only a refusal counts: a lock held elsewhere is no
        // fault of the file.
        const int probe = sqlite3_exec(store.db, "BEGIN IMMEDIATE; DELETE FROM settings WHERE 0; ROLLBACK",
                                       nullptr, nullptr, nullptr);
        if (probe != SQLITE_OK) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
        if ((probe & 0xff) == SQLITE_READONLY) {
            rc = probe;
            error = "the file allows reading only";
        }
    }
    if (rc == SQLITE_OK) {
        // A damaged page would otherwise only show when some later read happens to touch it. The
        // whole check, not the quick one: rows out of key order pass the quick check, and a key
        // looked up in them is not found, so a value set would not read back. The store is a few
        // rows, so the whole check costs nothing worth saving.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(store.db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) {
                const unsigned char* verdict = sqlite3_column_text(check, 0);
                const bool ok = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
                rc = ok ? SQLITE_OK : SQLITE_CORRUPT;
                if (!ok)
                    error = std::string("integrity check: ") +
                            (verdict ? reinterpret_cast<const char*>(verdict) : "");
            }
        }
        sqlite3_finalize(check);
    }
    for (int i = 0; rc == SQLITE_OK && i < StatementCount; ++i) {
        rc = sqlite3_prepare_v3(store.db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                &store.statements[i], nullptr);
    }
    if (rc != SQLITE_OK) {
        if (error.empty()) error = store.db ? sqlite3_errmsg(store.db) : sqlite3_errstr(rc);
        Disconnect();
        return rc;
    }
    return SQLITE_OK;
}

void ConnectInMemory(const std::filesystem::path& path, const std::string& why) {
    Log::Error("Settings: cannot use " + path.string() + " (" + why +
               "); settings are kept in memory only and will be lost when the game ends");
    std::string error;
    if (Connect(":memory:", error) != SQLITE_OK) Log::Error("Settings: no settings at all: " + error);
}

// The file exists but cannot be used for writing now. It is never touched: its settings are read into
// memory when it can at least be read, and a later start uses the file again.
void ConnectToUnavailableFile(const std::filesystem::path& path, const std::string& why) {
    std::string error;
    if (Connect(":memory:", error, path) == SQLITE_OK) {
        Log::Error("Settings: " + path.string() + " can be read but not written (" + why +
                   "); the stored settings are used, but what changes in this run will not be stored");
        return;
    }
    Log::Error("Settings: cannot open " + path.string() + " now (" + why + (error.empty() ? "" : "; ") +
               error +
               "); the file is left as it is for a later start to read again, and settings are "
               "kept in memory only for this run");
    error.clear();
    if (Connect(":memory:", error) != SQLITE_OK) Log::Error("Settings: no settings at all: " + error);
}

// Opens the file, moving a corrupt one aside for a fresh start. True when a file (not memory) is in use.
bool OpenFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    int rc = Connect(path.string(), error);
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    if (rc != SQLITE_OK && exists && IsCorruptFile(rc)) {
        const std::filesystem::path aside = MoveCorruptStoreAside(path);
        if (!aside.empty()) {
            Log::Warning("Settings: " + path.string() + " could not be read (" + error + "); moved it to " +
                         aside.string() + " and started with fresh settings");
            error.clear();
            rc = Connect(path.string(), error);
        }
    }
    if (rc != SQLITE_OK) {
        if (exists && !IsCorruptFile(rc)) {
            ConnectToUnavailableFile(path, error);
        } else {
            ConnectInMemory(path, error);
        }
        return false;
    }
    TheStore().path = path;
    return true;
}

bool Ready() {
    if (!TheStore().db) Settings::OpenDefault();
    return TheStore().db != nullptr;
}

// Binds text without copying; an empty view may carry no pointer, which SQLite would store as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Runs a prepared statement to its end, handing each row to `row`; returns the final result code.
template <typename Bind, typename Row>
int Run(Statement which, Bind bind, Row row) {
    sqlite3_stmt* statement = TheStore().statements[which];
    bind(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Run(Statement which) {
    return Run(
        which, [](sqlite3_stmt*) {}, [](sqlite3_stmt*) {});
}

// Reports a failed operation; a file found bad in use is moved aside so later calls start afresh.
// Returns true when the operation is worth one more try on the fresh file.
bool Failed(int rc, std::string_view what, std::string_view key) {
    Store& store = TheStore();
    Log::Warning("Settings: " + std::string(what) + " \"" + std::string(key) +
                 "\" failed: " + sqlite3_errmsg(store.db));
    if (!IsCorruptFile(rc) || store.path.empty()) return false;
    const std::filesystem::path path = store.path;
    Disconnect();
    OpenFile(path);
    return store.db != nullptr;
}

// Reads the value under `key` with `read` when it has the SQLite type `type`; false when absent,
// of another type, or unreadable.
template <typename Read>
bool ReadValue(std::string_view key, int type, Read read) {
    if (!Ready()) return false;
    bool found = false;
    const int rc = Run(
        Select, [&](sqlite3_stmt* s) { BindText(s, 1, key); },
        [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) == type) found = read(s);
        });
    if (rc != SQLITE_OK) {
        Failed(rc, "reading", key);
        return false;
    }
    return found;
}

// Writes `key` with `bindValue` binding parameter 2; inside a transaction when one is open.
template <typename BindValue>
int WriteValue(std::string_view key, BindValue bindValue) {
    return Run(
        Upsert,
        [&](sqlite3_stmt* s) {
            BindText(s, 1, key);
            bindValue(s);
        },
        [](sqlite3_stmt*) {});
}

template <typename BindValue>
bool Write(std::string_view key, BindValue bindValue) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ready()) return false;
        const int rc = WriteValue(key, bindValue);
        if (rc == SQLITE_OK) return true;
        if (!Failed(rc, "writing", key)) return false;
    }
    return false;
}

}  // namespace

bool Settings::Open(const std::filesystem::path& path) {
    Disconnect();
    return OpenFile(path);
}

bool Settings::OpenDefault() {
    return Open(DataFolder::Path() / "settings.db");
}

void Settings::Close() {
    Disconnect();
}

bool Settings::IsOpen() {
    return TheStore().db != nullptr;
}

std::filesystem::path Settings::FilePath() {
    return TheStore().path;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    ReadValue(key, SQLITE_INTEGER, [&](sqlite3_stmt* s) {
        const sqlite3_int64 stored = sqlite3_column_int64(s, 0);
        if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(stored);
        return true;
    });
    return value;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    ReadValue(key, SQLITE_FLOAT, [&](sqlite3_stmt* s) {
        // Written from a float, so the double holds it exactly; anything else is checked like a parse.
        const double stored = sqlite3_column_double(s, 0);
        if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) return false;
        value = static_cast<float>(stored);
        return true;
    });
    return value;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    ReadValue(key, SQLITE_TEXT, [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        value.assign(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        return true;
    });
    return value;
}

bool Settings::HasKey(std::string_view key) {
    if (!Ready()) return false;
    bool found = false;
    const int rc = Run(
        Exists, [&](sqlite3_stmt* s) { BindText(s, 1, key); }, [&](sqlite3_stmt*) { found = true; });
    if (rc != SQLITE_OK) Failed(rc, "looking up", key);
    return found;
}

bool Settings::SetInt(std::string_view key, int value) {
    return Write(key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

bool Settings::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Settings: refused to store a value that is not finite under \"" + std::string(key) +
                     "\"");
        return false;
    }
    return Write(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

bool Settings::SetString(std::string_view key, std::string_view value) {
    return Write(key, [&](sqlite3_stmt* s) { BindText(s, 2, value); });
}

bool Settings::SetInts(std::initializer_list<std::pair<std::string, int>> values) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ready()) return false;
        int rc = Run(Begin);
        std::string_view failedKey = "(transaction)";
        for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
            rc = WriteValue(it->first, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, it->second); });
            if (rc != SQLITE_OK) failedKey = it->first;
        }
        if (rc == SQLITE_OK) rc = Run(Commit);
        if (rc == SQLITE_OK) return true;
        // Keep the error text before the rollback replaces it.
        const bool retry = Failed(rc, "writing", failedKey);
        if (TheStore().db && !sqlite3_get_autocommit(TheStore().db)) Run(Rollback);
        if (!retry) return false;
    }
    return false;
}

bool Settings::DeleteKey(std::string_view key) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ready()) return false;
        const int rc = Run(
            Remove, [&](sqlite3_stmt* s) { BindText(s, 1, key); }, [](sqlite3_stmt*) {});
        if (rc == SQLITE_OK) return true;
        if (!Failed(rc, "deleting", key)) return false;
    }
    return false;
}

bool Settings::DeleteAll() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ready()) return false;
        const int rc = Run(RemoveAll);
        if (rc == SQLITE_OK) return true;
        if (!Failed(rc, "deleting", "(all keys)")) return false;
    }
    return false;
}

}  // namespace hole
