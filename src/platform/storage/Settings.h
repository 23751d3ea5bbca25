#pragma once
// Persistent key-value settings: integers, floats and texts under text keys, kept in an SQLite file
// ("settings.db" in the data folder unless another file is opened).
//
// Durability: every setter has written its value to disk when it returns, so a win is never lost to a
// crash or a killed process. SetInts writes several integers in one transaction: either all of them are
// kept or none (the two level counters never get out of step).
//
// Reading: an absent key reads as the default given (0, 0.0f, "" when none is given). A key stored with
// another type also reads as the default: an integer is never made from a text, nor a text from a
// float, so a mistake in the type shows at once instead of as a half-converted value.
//
// Bad files: only a settings file SQLite reports as corrupt or not a database is bad (see
// StoreFileFault.h). It is reported on the log (warning), moved aside as "settings.db.corrupt-N" (its
// journal with it), and settings start afresh in a new file. A file that cannot be opened for writing
// now (no descriptor left, a journal this process may not open, a read-only folder or file) is never
// touched: its settings are read into memory when it can be read at all, so progress still shows, and
// settings live in memory for the session; the error on the log says that nothing will be stored, and a
// later start reads the file again. Nothing here throws.
//
// Threads: main thread only, like scene objects. Worker threads hand settings work to the main-thread
// queue.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace hole {

class Settings {
public:
    // --- the file -----------------------------------------------------------------------------------
    // Opens (or creates) the settings file at `path`, closing the one open before. Returns true when
    // the file is in use, false when settings fell back to memory. Every call below opens the default
    // file first when none is open.
    static bool Open(const std::filesystem::path& path);
    // Opens "settings.db" in the data folder.
    static bool OpenDefault();
    // Closes the file; the next call opens the default file again.
    static void Close();
    static bool IsOpen();
    // The file in use (empty when closed or in memory).
    static std::filesystem::path FilePath();

    // --- reading ------------------------------------------------------------------------------------
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Whether a value of any type is stored under `key`.
    static bool HasKey(std::string_view key);

    // --- writing (durable when the call returns; false when the value could not be kept) ------------
    static bool SetInt(std::string_view key, int value);
    // A float that is not finite is refused (warning on the log), so it can never be read back.
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    // Writes all the integers in one transaction: all are kept, or none.
    static bool SetInts(std::initializer_list<std::pair<std::string, int>> values);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
};

}  // namespace hole
