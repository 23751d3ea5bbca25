#include "platform/core/ProcessMemory.h"

#include <unistd.h>

#include <fstream>

namespace hole {

std::uint64_t ProcessMemory::ResidentBytes() {
    // statm: total program size, then resident pages, both in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace hole
