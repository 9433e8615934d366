#pragma once

namespace runtime {

// Has the C library hand every large block (a file's bytes, a decoded picture,
// a texture's pixels in a software rasteriser) to the system when it is freed.
// By default glibc raises its threshold for mapping blocks of their own each
// time such a block is freed, so later pictures come from the heap, whose freed
// space it keeps: at the map that was 40 MiB held for nothing. Call it once,
// early; it does nothing where the C library is another one.
void returnLargeBlocksToTheSystem();

}  // namespace runtime
