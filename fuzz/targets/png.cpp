// PNG images: a bitmap within the pixel limit, or an error.
#include "display/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    display::Bitmap bitmap;
    std::string error;
    (void)display::PngCodec::decode(data, size, "fuzz.png", bitmap, error);
    return 0;
}
