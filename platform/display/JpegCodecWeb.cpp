// JPEG files in the browser build: stb_image reads them, stb_image_write
// writes them (the Debian package's headers, built here with only their JPEG parts).
#include "display/JpegCodec.h"

#include <algorithm>
#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace display {

namespace {
// stb hands the file over in chunks, so each call adds to the end of the vector that encode passed
// as the context.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> JpegCodec::encode(const Bitmap& bitmap, int quality) {
    std::vector<uint8_t> out;
    if (bitmap.isEmpty()) return out;
    // JPEG has no alpha: the colour channels alone, as the desktop writes them.
    std::vector<uint8_t> rgb(std::size_t(bitmap.width) * std::size_t(bitmap.height) * 3);
    // Both buffers are packed without row padding, so one index serves the whole picture: pixel 5
    // copies bytes 20 to 22 into bytes 15 to 17.
    for (std::size_t i = 0, n = std::size_t(bitmap.width) * std::size_t(bitmap.height); i < n; ++i)
        std::copy_n(&bitmap.pixels[i * 4], 3, &rgb[i * 3]);
    // Whatever was appended before a failure is dropped, so that a failed encode gives an empty
    // result.
    if (!stbi_write_jpg_to_func(append, &out, bitmap.width, bitmap.height, 3, rgb.data(), std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

bool JpegCodec::decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out, std::string& error) {
    if (!data || size == 0) {
        error = name + ": empty file, not a JPEG image";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, so a larger size is refused before the cast. The message
    // then says "too large" itself, because stb was never asked and has no reason to give.
    if (size > std::size_t(INT_MAX) || !stbi_info_from_memory(data, int(size), &w, &h, &channels)) {
        error = name + ": damaged JPEG image (" + (size > std::size_t(INT_MAX) ? "too large" : stbi_failure_reason()) + ")";
        return false;
    }
    // Checked on the header's numbers alone, before the load below allocates four bytes for each
    // pixel.
    if (Bitmap::refusedSize(std::uint64_t(w), std::uint64_t(h))) {
        error = name + ": unsupported JPEG size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = name + ": damaged JPEG image (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace display
