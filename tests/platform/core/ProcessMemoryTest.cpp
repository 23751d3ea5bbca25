#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "platform/core/ProcessMemory.h"

namespace {

// Address space taken but not touched holds no RAM; the same pages written are resident. Read from
// the wrong field of the OS's figures (the total size) both steps would look alike.
TEST(ProcessMemory, CountsTouchedPagesOnlyOnceTheyAreWritten) {
    constexpr std::size_t kBytes = 64u << 20;
    const std::uint64_t before = hole::ProcessMemory::ResidentBytes();
    ASSERT_GT(before, 0u);
    void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    const std::uint64_t reserved = hole::ProcessMemory::ResidentBytes();
    std::memset(block, 1, kBytes);
    const std::uint64_t touched = hole::ProcessMemory::ResidentBytes();
    munmap(block, kBytes);
    EXPECT_LT(reserved, before + kBytes / 4) << "untouched pages are not resident";
    EXPECT_GE(touched, reserved + kBytes * 9 / 10) << "written pages are";
}

}  // namespace
