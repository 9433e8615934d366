// Images of any kind the game reads (PNG, JPEG, GIF, told apart by their first
// bytes): a bitmap of a size the decoders may allocate, or an error.
#include <algorithm>
#include <cstdint>

#include "display/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    display::Bitmap bitmap;
    std::string error;
    if (display::ImageCodec::decode(data, size, "fuzz.img", bitmap, error) &&
        display::Bitmap::refusedSize(std::uint64_t(std::max(bitmap.width, 0)), std::uint64_t(std::max(bitmap.height, 0))))
        __builtin_trap();
    return 0;
}
