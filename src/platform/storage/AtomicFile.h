#pragma once
// Replacing a file so that it is always either the old or the new content, whole.
//
// The bytes go to a temporary file next to the target, are flushed to the disk (fsync), and the
// temporary file is then renamed over the target; the folder is flushed too, so the rename itself
// survives a power cut. A crash at any moment leaves the old file or the new one (and at worst a
// stray temporary "<name>.tmp-XXXXXX", which a later write does not reuse). POSIX only.

#include <cstddef>
#include <filesystem>

namespace hole {

class AtomicFile {
public:
    // Writes `size` bytes as the whole of `path`. The parent folder must exist. Throws
    // std::filesystem::filesystem_error on failure; the target is then unchanged.
    static void Replace(const std::filesystem::path& path, const void* data, std::size_t size);
};

}  // namespace hole
