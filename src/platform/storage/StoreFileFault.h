#pragma once
// What a failed SQLite call says about the store file behind it, so every store treats its file alike.
//
// Only a file SQLite itself reports as damaged or as not a database is bad: it may be moved aside and
// the store started afresh. Every other failure (no descriptor left, a journal or folder this process
// may not open, a read-only medium, a lock held elsewhere, a full disk, no memory) is about now, not
// about the file: the file must be left exactly as it is, for a later start will read it again.

#include <filesystem>

namespace hole {

enum class StoreFileFault {
    None,         // the call succeeded (SQLITE_OK, SQLITE_ROW, SQLITE_DONE)
    Corrupt,      // the file is damaged or not a database: move it aside
    Unavailable,  // the file cannot be used now: leave it untouched
};

// Classifies an SQLite result code, primary or extended.
StoreFileFault ClassifyStoreResult(int sqliteResult);

// The way out for a Corrupt file: moves it (and its journal files) to the first free
// "<file>.corrupt-N", kept for whoever wants to look at it. Returns where it went; empty when it
// could not be moved.
std::filesystem::path MoveCorruptStoreAside(const std::filesystem::path& path);

}  // namespace hole
