#include "platform/storage/StoreFileFault.h"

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

}  // namespace hole
