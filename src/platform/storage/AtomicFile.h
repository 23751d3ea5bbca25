#pragma once
// Replacing a file as one step: readers see the old bytes or the new ones, never a half-written file.
//
// The bytes go to a temporary file in the target's own folder (so the final rename stays on one file
// system), are flushed to the disk, and the temporary file is then renamed over the target. Any
// failure on the way removes the temporary file and leaves the old target exactly as it was.

#include <filesystem>
#include <string>
#include <string_view>

namespace hole {

class AtomicFile {
public:
    // Writes `bytes` to `path`, replacing what was there. False with `error` (naming the file and
    // the system's reason) when any step fails.
    static bool Write(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error = nullptr);
};

}  // namespace hole
