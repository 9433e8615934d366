#include "display/Bitmap.h"

#include <png.h>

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
    if (width > MAX_SIDE || height > MAX_SIDE) return "a side longer than 16384 pixels";
    if (width * height > MAX_PIXELS) return "more than 4096x4096 pixels";
    return nullptr;
}

bool PngCodec::decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out,
                      std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0) {
        error = name + ": empty file, not a PNG image";
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = name + ": not a PNG image (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    if (const char* why = Bitmap::refusedSize(image.width, image.height)) {
        error = name + ": unsupported PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " (" + why + ")";
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = name + ": damaged PNG image (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> PngCodec::encode(const Bitmap& bitmap) {
    std::vector<uint8_t> result;
    if (bitmap.isEmpty()) return result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.pixels.data(), 0, nullptr)) return result;
    result.resize(size);
    if (!png_image_write_to_memory(&image, result.data(), &size, 0, bitmap.pixels.data(), 0, nullptr))
        result.clear();
    else
        result.resize(size);
    return result;
}

bool PngCodec::save(const Bitmap& bitmap, const std::string& path) {
    const std::vector<uint8_t> bytes = encode(bitmap);
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace display
