// Bitmap font descriptions over a small page.
#include "display/BitmapFont.h"
#include "display/DisplayErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Installed first, so errors reported through the handler while the font is built are dropped.
    display::setErrorHandler([](const std::string&) {});
    // An exception leaving this constructor is not caught.
    display::BitmapFont font(display::Texture::fromColor(64, 64, 0), std::string(reinterpret_cast<const char*>(data), size),
                             "fuzz.fnt");
    return 0;
}
