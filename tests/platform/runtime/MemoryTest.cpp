// The allocator's policy for large blocks: freed, they are the system's again.
#include "runtime/Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A block the compiler may not leave out: written whole, its address escapes.
void* filled(std::size_t bytes) {
    void* p = std::malloc(bytes);
    std::memset(p, 1, bytes);
    asm volatile("" : : "r"(p) : "memory");
    return p;
}

constexpr std::size_t MiB = std::size_t(1) << 20;

}  // namespace

// A game frees a large picture and then decodes smaller ones: by glibc's own
// rule the first free would have raised its threshold, so the smaller pictures
// came from the heap and stayed resident once freed.
TEST(Memory, LargeBlocksFreedAfterALargerOneLeaveTheResidentMemory) {
    runtime::returnLargeBlocksToTheSystem();
    std::free(filled(24 * MiB));
    const long before = residentKiB();
    ASSERT_GT(before, 0);
    std::vector<void*> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(filled(8 * MiB));
    ASSERT_GT(residentKiB(), before + 30 * 1024);
    for (void* p : pictures) std::free(p);
    EXPECT_LT(residentKiB(), before + 4 * 1024);
}

// What the heap holds follows a picture's life: counted while it lives, not
// once it is freed, whether the block is the heap's or mapped on its own.
TEST(Memory, HeapInUseCountsWhatIsHeldNow) {
    runtime::returnLargeBlocksToTheSystem();
    for (std::size_t bytes : {std::size_t(64) * 1024, 8 * MiB}) {
        SCOPED_TRACE(bytes);
        const std::size_t before = runtime::heapInUse();
        void* picture = filled(bytes);
        EXPECT_GE(runtime::heapInUse(), before + bytes);
        std::free(picture);
        EXPECT_LT(runtime::heapInUse(), before + bytes / 2);
    }
}
#endif
