#include "platform/services/EventStore.h"

#include <chrono>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/services/ServiceTask.h"
#include "platform/storage/StoreFileFault.h"

namespace hole {
namespace {

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Owns one prepared statement for the length of a call.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void Bind(int index, std::string_view text) { BindText(stmt_, index, text); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// WAL with synchronous=NORMAL: a commit costs no fsync, so recording on the main thread never stalls
// a frame; a crash of the game loses nothing, only a power cut can drop the newest rows.
// The page cache is held to 64 KiB: the file grows by a row per event for as long as the game is
// played, and SQLite's default cache (2 MiB) would grow with it. Recording touches a handful of pages
// (the tail of the table and one leaf of the name index); queries serve tests and the debug view.
const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "PRAGMA cache_size=-64;"
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " timestamp REAL NOT NULL,"
    " client TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_name ON events(name);";

// "?1 = '' OR col = ?1" lets one statement serve every combination of filters.
const char* kWhere = " WHERE (?1 = '' OR client = ?1) AND (?2 = '' OR kind = ?2) AND (?3 = '' OR name = ?3)";

double NowUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void BindQuery(Statement& stmt, const EventQuery& query) {
    stmt.Bind(1, query.client);
    stmt.Bind(2, query.kind);
    stmt.Bind(3, query.name);
}

StoredEvent ReadRow(sqlite3_stmt* stmt) {
    StoredEvent event;
    event.id = sqlite3_column_int64(stmt, 0);
    event.timestamp = sqlite3_column_double(stmt, 1);
    event.client = ColumnText(stmt, 2);
    event.kind = ColumnText(stmt, 3);
    event.name = ColumnText(stmt, 4);
    event.parameters = nlohmann::ordered_json::parse(ColumnText(stmt, 5), nullptr, false);
    // A row edited by hand into something unreadable still shows, with no parameters.
    if (!event.parameters.is_object()) event.parameters = nlohmann::ordered_json::object();
    return event;
}

}  // namespace

EventStore::~EventStore() {
    Close();
}

namespace {

// Opens the store at `path` with its schema; on failure nothing is left open and the SQLite result
// is returned with `error` saying why.
int Connect(const std::filesystem::path& path, sqlite3*& db, std::string& error) {
    db = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // A damaged page would otherwise only show when some later write happens to touch it.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
            const std::string verdict = ColumnText(check, 0);
            if (verdict != "ok") {
                rc = SQLITE_CORRUPT;
                error = "integrity check: " + verdict;
            }
        }
        sqlite3_finalize(check);
    }
    if (rc != SQLITE_OK) {
        if (error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        db = nullptr;
        return rc;
    }
    sqlite3_busy_timeout(db, 2000);
    return SQLITE_OK;
}

}  // namespace

void EventStore::Disconnect() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool EventStore::Open(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    Disconnect();
    path_ = path;
    std::string error;
    int rc = Connect(path, db_, error);
    std::error_code ignored;
    // The same rule as the settings file: only a file SQLite calls corrupt or not a database goes
    // aside for a fresh store; one that cannot be opened now is left as it is.
    if (rc != SQLITE_OK && ClassifyStoreResult(rc) == StoreFileFault::Corrupt &&
        std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
        const std::filesystem::path aside = MoveCorruptStoreAside(path);
        if (!aside.empty()) {
            Log::Warning("event store: " + path.string() + " is not a usable event store (" + error +
                         "); moved it to " + aside.string() + " and started a fresh store");
            error.clear();
            rc = Connect(path, db_, error);
        }
    }
    if (rc != SQLITE_OK) {
        Log::Error("event store: cannot open " + path.string() + ": " + error +
                   "; the file is left as it is and nothing is recorded in this run");
        return false;
    }
    return true;
}

bool EventStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

void EventStore::Close() {
    std::lock_guard lock(mutex_);
    Disconnect();
}

void EventStore::Record(std::string_view client, std::string_view kind, std::string_view name,
                        const nlohmann::ordered_json& parameters) {
    if (!parameters.is_null() && !parameters.is_object()) {
        throw ServiceError("event store: parameters of '" + std::string(name) + "' are not an object");
    }
    const std::string json = parameters.is_null() ? "{}" : parameters.dump();
    std::lock_guard lock(mutex_);
    if (!db_) throw ServiceError("event store: not open");
    if (!insert_ && sqlite3_prepare_v3(db_,
                                       "INSERT INTO events (timestamp, client, kind, name, parameters)"
                                       " VALUES (?1, ?2, ?3, ?4, ?5)",
                                       -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
        throw ServiceError(std::string("event store: ") + sqlite3_errmsg(db_));
    }
    sqlite3_bind_double(insert_, 1, NowUnixSeconds());
    BindText(insert_, 2, client);
    BindText(insert_, 3, kind);
    BindText(insert_, 4, name);
    BindText(insert_, 5, json);
    const int rc = sqlite3_step(insert_);
    // Reset (which repeats a failed step's error) before the message is read, so the statement is
    // ready for the next row either way; every parameter is bound again for each row.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) {
        throw ServiceError(std::string("event store: write failed: ") + sqlite3_errmsg(db_));
    }
}

std::vector<StoredEvent> EventStore::Events(const EventQuery& query) const {
    std::vector<StoredEvent> events;
    std::lock_guard lock(mutex_);
    if (!db_) return events;
    const std::string sql = std::string("SELECT id, timestamp, client, kind, name, parameters FROM events") +
                            kWhere + " ORDER BY id";
    Statement stmt(db_, sql.c_str());
    if (!stmt) return events;
    BindQuery(stmt, query);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) events.push_back(ReadRow(stmt.get()));
    return events;
}

std::size_t EventStore::Count(const EventQuery& query) const {
    std::lock_guard lock(mutex_);
    if (!db_) return 0;
    const std::string sql = std::string("SELECT COUNT(*) FROM events") + kWhere;
    Statement stmt(db_, sql.c_str());
    if (!stmt) return 0;
    BindQuery(stmt, query);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(stmt.get(), 0));
}

std::size_t EventStore::Count(std::string_view name) const {
    EventQuery query;
    query.name = std::string(name);
    return Count(query);
}

std::optional<StoredEvent> EventStore::Latest(const EventQuery& query) const {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    const std::string sql = std::string("SELECT id, timestamp, client, kind, name, parameters FROM events") +
                            kWhere + " ORDER BY id DESC LIMIT 1";
    Statement stmt(db_, sql.c_str());
    if (!stmt) return std::nullopt;
    BindQuery(stmt, query);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
    return ReadRow(stmt.get());
}

void EventStore::Clear() {
    std::lock_guard lock(mutex_);
    if (db_) sqlite3_exec(db_, "DELETE FROM events", nullptr, nullptr, nullptr);
}

}  // namespace hole
