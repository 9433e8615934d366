#pragma once

#include "core/Canvas.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace content {

using Bytes = std::vector<uint8_t>;

// Straight-alpha RGBA pixels, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// PNG bytes of the canvas (8-bit RGBA). The encoding carries no time or text
// chunks, so the same pixels always give the same bytes.
Bytes encodePng(const Canvas& canvas);
Bytes encodePng(const RgbaImage& image);
std::optional<RgbaImage> decodePng(const Bytes& bytes);

RgbaImage toRgba(const Canvas& canvas);

}  // namespace content
