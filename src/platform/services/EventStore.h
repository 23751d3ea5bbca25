#pragma once
// The local event store of the embedded service clients: one SQLite file ("events.db" in the data
// folder) with one row per recorded event.
//
// A row holds the wall-clock time (Unix seconds), the client that recorded it ("analytics",
// "attribution", "game_analytics", "messaging", "ad_mediation"...), the kind of record ("event",
// "user_property", "subscription", "progression", "launch"...), a name and the parameters as a JSON
// object text that keeps the order in which they were given. Clients call it from worker threads,
// so every call is serialised under one lock. Queries serve tests and the debug view. The file is in
// WAL mode: rows survive a crash of the game; a power cut may drop the newest ones.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace hole {

struct StoredEvent {
    std::int64_t id = 0;
    double timestamp = 0.0;  // Unix seconds
    std::string client;
    std::string kind;
    std::string name;
    nlohmann::ordered_json parameters;  // always an object, in recorded order
};

// What to select; empty fields match everything.
struct EventQuery {
    std::string client;
    std::string kind;
    std::string name;
};

class EventStore {
public:
    EventStore() = default;
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // --- Opening ---------------------------------------------------------------------------
    // Opens (creating if needed) the store at `path`. A file SQLite reports as corrupt or not a
    // database is moved aside as "<file>.corrupt-N" (a warning) and a fresh store starts in its place,
    // as the settings file does. A file that cannot be opened now is left untouched: one error naming
    // the file, false, and every later Record throws.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const;
    void Close();

    // --- Recording -------------------------------------------------------------------------
    // Appends one row; `parameters` must be an object (or null for none). Throws ServiceError when
    // the store is not open or the write fails, so callers can catch and report it.
    void Record(std::string_view client, std::string_view kind, std::string_view name,
                const nlohmann::ordered_json& parameters = nullptr);

    // --- Queries ---------------------------------------------------------------------------
    // Rows matching `query`, oldest first.
    std::vector<StoredEvent> Events(const EventQuery& query = {}) const;
    // Number of rows matching `query`.
    std::size_t Count(const EventQuery& query) const;
    // Number of rows named `name`, of any client and kind.
    std::size_t Count(std::string_view name) const;
    // The newest row matching `query`, if any.
    std::optional<StoredEvent> Latest(const EventQuery& query) const;
    // Deletes every row (tests and the debug view's clear button).
    void Clear();

private:
    // Finalises the kept insert statement and closes the connection (under the lock).
    void Disconnect();

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    // Every Record runs the same insert: prepared on the first one after opening and kept until the
    // connection closes (a statement left unfinalised would keep the old file open).
    sqlite3_stmt* insert_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace hole
