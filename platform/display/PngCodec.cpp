// PNG files through libpng's simplified API (the web build has PngCodecWeb.cpp).
#include <png.h>

#include <cstring>

#include "display/Bitmap.h"

namespace display {

bool PngCodec::decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out,
                      std::string& error) {
    // The header and its size are checked before any pixel is unpacked.
    int width = 0, height = 0;
    if (!readSize(data, size, name, width, height, error)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = name + ": not a PNG image (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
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

bool PngCodec::readSize(const uint8_t* data, std::size_t size, const std::string& name, int& width, int& height,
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
    const png_uint_32 w = image.width, h = image.height;
    png_image_free(&image);
    if (const char* why = Bitmap::refusedSize(w, h)) {
        error = name + ": unsupported PNG size " + std::to_string(w) + "x" + std::to_string(h) + " (" + why + ")";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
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

}  // namespace display
