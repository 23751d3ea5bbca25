/*
 * Keeps one temporary directory for the whole process and clears its contents on each request, so
 * files from an earlier request do not outlast the next.
 */
#include "fuzz/ScratchFolder.h"

#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace fuzz {

const std::filesystem::path& FreshScratchFolder() {
    static const hole::test::TempFolder folder("hole-fuzz");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return folder.path();
}

bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream false, so one test covers both steps.
    return static_cast<bool>(out);
}

}  // namespace fuzz
