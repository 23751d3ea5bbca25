/*
 * Works the folder out afresh on each request: a folder set earlier wins, otherwise the
 * environment is read again, and the result is created before it is returned.
 */
#include "platform/storage/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace hole {
namespace {

// Log files and worker-thread stores may ask for the folder too, hence the lock.
struct FolderState {
    std::mutex mutex;
    std::filesystem::path chosen;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // An unset or empty HOME falls back to the user's password entry, and failing that to the
    // working directory.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // XDG: a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "hole";
    }
    return HomeFolder() / ".local" / "share" / "hole";
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path path;
    {
        // Only the copy is made under the lock. The error log below may itself ask for this
        // folder, and std::mutex is not recursive, so holding it there could deadlock.
        FolderState& state = State();
        std::lock_guard lock(state.mutex);
        path = state.chosen;
    }
    if (path.empty()) path = DefaultPath();
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) Log::Error("DataFolder: cannot create " + path.string() + ": " + error.message());
    return path;
}

void DataFolder::SetPath(const std::filesystem::path& dir) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.chosen = dir;
}

}  // namespace hole
