// Images of any kind the game reads (PNG, JPEG, GIF, told apart by their first
// bytes): a bitmap within the pixel limit, or an error.
#include "display/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    display::Bitmap bitmap;
    std::string error;
    if (display::ImageCodec::decode(data, size, "fuzz.img", bitmap, error) &&
        (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 4096 || bitmap.height > 4096))
        __builtin_trap();
    return 0;
}
