#include "platform/storage/StoreFileFault.h"

#include <string>
#include <system_error>

#include <sqlite3.h>

namespace hole {

StoreFileFault ClassifyStoreResult(int sqliteResult) {
    switch (sqliteResult & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return StoreFileFault::None;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreFileFault::Corrupt;
        default:
            // SQLITE_CANTOPEN and SQLITE_PERM included: they come from the process (descriptors,
            // permissions of the folder or a journal), never from the file's contents.
            return StoreFileFault::Unavailable;
    }
}

std::filesystem::path MoveCorruptStoreAside(const std::filesystem::path& path) {
    const std::string base = path.string();
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path aside = base + ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        std::filesystem::rename(path, aside, error);
        if (error) return {};
        // A stale write-ahead log must not be replayed onto the fresh file: keep it with the bad one.
        for (const char* suffix : {"-wal", "-journal"}) {
            if (std::filesystem::exists(base + suffix, error))
                std::filesystem::rename(base + suffix, aside.string() + suffix, error);
        }
        std::filesystem::remove(base + "-shm", error);
        return aside;
    }
    return {};
}

}  // namespace hole
