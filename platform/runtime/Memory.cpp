#include "runtime/Memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace runtime {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Blocks from 128 KiB up are mapped on their own and unmapped when freed;
    // fixing the threshold also stops glibc moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace runtime
