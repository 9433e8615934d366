#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/Bitmap.h"

namespace display {

// JPEG files through libjpeg. Alpha is dropped (JPEG has none).
class JpegCodec {
public:
    // `quality` 1…100; empty on failure.
    static std::vector<uint8_t> encode(const Bitmap& bitmap, int quality = 90);
    // Opaque RGBA pixels; false with a message naming `name` for a broken file.
    static bool decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out, std::string& error);
};

}  // namespace display
