// Compressed texture containers, and the decoding of their first level.
#include "display/CompressedTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    display::CompressedTexture texture;
    std::string error;
    if (display::CompressedTexture::parse(std::vector<uint8_t>(data, data + size), "fuzz.gtx", texture, error) &&
        !texture.levels.empty())
        (void)display::CompressedTexture::decodeToRgba(texture.format, texture.width, texture.height, texture.levels[0]);
    return 0;
}
