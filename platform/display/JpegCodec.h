#pragma once

#include <cstdint>
#include <vector>

#include "display/Bitmap.h"

namespace display {

// JPEG files through libjpeg. Alpha is dropped (JPEG has none).
class JpegCodec {
public:
    // `quality` 1…100; empty on failure.
    static std::vector<uint8_t> encode(const Bitmap& bitmap, int quality = 90);
};

}  // namespace display
