// Texture atlas descriptions over a small texture.
#include "display/DisplayErrors.h"
#include "display/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set before the atlas is built, so errors its constructor reports through the handler are
    // dropped.
    display::setErrorHandler([](const std::string&) {});
    // Nothing is caught here.
    display::TextureAtlas atlas(display::Texture::fromColor(64, 64, 0), std::string(reinterpret_cast<const char*>(data), size),
                                "fuzz.xml");
    return 0;
}
