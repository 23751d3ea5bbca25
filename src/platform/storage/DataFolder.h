#pragma once
// The persistent data folder: where settings, the log file and local stores live.
//
// It is the folder given with SetPath (the `--data-dir` option) or else $XDG_DATA_HOME/hole, or
// ~/.local/share/hole when that variable is unset or not an absolute path. The folder is created
// (with its parents) whenever Path() is asked for it, so a caller can write into it at once.

#include <filesystem>

namespace hole {

class DataFolder {
public:
    // The data folder, created if missing. A folder that cannot be created is reported on the log
    // (error channel) and still returned, so the caller's own open fails with a clear message.
    static std::filesystem::path Path();
    // Uses `dir` from now on; an empty path goes back to the default folder.
    static void SetPath(const std::filesystem::path& dir);
    // The default folder from the environment, without creating it.
    static std::filesystem::path DefaultPath();
};

}  // namespace hole
