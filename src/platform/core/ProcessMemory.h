#pragma once
// How much memory this process holds: its resident set, the pages the OS keeps in RAM for it.
//
// Read from /proc/self/statm on Linux; 0 where the system does not say. The long soak records it
// every 50 levels to show that playing level after level holds no more memory once warmed up.

#include <cstdint>

namespace hole {

class ProcessMemory {
public:
    // Resident bytes now (0 when unknown).
    static std::uint64_t ResidentBytes();
};

}  // namespace hole
