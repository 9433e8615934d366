#pragma once

#include <cstddef>

namespace runtime {

// Has the C library hand every large block (a file's bytes, a decoded picture,
// a texture's pixels in a software rasteriser) to the system when it is freed.
// By default glibc raises its threshold for mapping blocks of their own each
// time such a block is freed, so later pictures come from the heap, whose freed
// space it keeps: at the map that was 40 MiB held for nothing. Call it once,
// early; it does nothing where the C library is another one.
void returnLargeBlocksToTheSystem();

// The bytes the C library's heap has handed out and not had back (where it
// tells; 0 elsewhere). On the web page the wasm heap only grows, so its size
// is the peak of what was held; this is what is held now. The page offers it
// to its scripts as `Module._velkaro_heap_in_use()`.
std::size_t heapInUse();

}  // namespace runtime
