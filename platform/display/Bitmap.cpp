/*
 * Reads and writes single pixels of a picture in memory, judges whether an image size may be
 * allocated, and saves a picture as PNG. Callers use 0xAARRGGBB values while the bytes lie in the
 * order R, G, B, A; getPixel and setPixel convert between the two and tolerate coordinates
 * outside.
 */
#include "display/Bitmap.h"

#include <cstdio>
#include <cstring>

namespace display {

Bitmap::Bitmap(int w, int h, uint32_t argb) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(x, y, argb);
}

uint32_t Bitmap::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    // The bytes 10 20 30 FF read as 0xFF102030.
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

void Bitmap::setPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = (argb >> 16) & 0xFF;
    p[1] = (argb >> 8) & 0xFF;
    p[2] = argb & 0xFF;
    p[3] = (argb >> 24) & 0xFF;
}

const char* Bitmap::refusedSize(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return "empty";
    // With both sides bounded first, the product below cannot overflow. 16384 by 1024 is exactly
    // the pixel limit and passes.
    if (width > MAX_SIDE || height > MAX_SIDE) return "a side longer than 16384 pixels";
    if (width * height > MAX_PIXELS) return "more than 4096x4096 pixels";
    return nullptr;
}

bool PngCodec::save(const Bitmap& bitmap, const std::string& path) {
    const std::vector<uint8_t> bytes = encode(bitmap);
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and the result of closing counts because
    // buffered bytes may be written only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace display
