#include "runtime/Memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace runtime {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Blocks from 128 KiB up are mapped on their own and unmapped when freed;
    // fixing the threshold also stops glibc moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

std::size_t heapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Blocks mapped on their own are counted apart from the heap's.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#elif defined(__EMSCRIPTEN__)
    return std::size_t(mallinfo().uordblks);
#else
    return 0;
#endif
}

}  // namespace runtime

#if defined(__EMSCRIPTEN__)
extern "C" EMSCRIPTEN_KEEPALIVE double velkaro_heap_in_use() { return double(runtime::heapInUse()); }
#endif
