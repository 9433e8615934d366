/*
 * Recognises an image by its leading bytes and turns it into RGBA pixels. The decode call runs the
 * sniffing first, then hands PNG and JPEG data to their own codecs and reads GIF here through
 * stb_image. GIF data has its declared size checked before the decoder sees it. Each refusal made
 * here leaves the bitmap untouched and puts a message starting with the given name into the error
 * string.
 */
#include "display/ImageCodec.h"

#include <cstring>

#include "display/JpegCodec.h"

// GIF through stb_image (the Debian package's header), built here with only its GIF reader.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace display {

// Each length test comes before its comparison, so data shorter than a signature is never read
// past its end.
ImageCodec::Format ImageCodec::sniff(const uint8_t* data, std::size_t size) {
    if (!data) return Format::Unknown;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) return Format::Gif;
    return Format::Unknown;
}

bool ImageCodec::decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out, std::string& error) {
    switch (sniff(data, size)) {
        case Format::Png: return PngCodec::decode(data, size, name, out, error);
        case Format::Jpeg: return JpegCodec::decode(data, size, name, out, error);
        case Format::Gif: {
            // stb_image takes the length as an int, which a larger size would not fit.
            if (size > 0x7FFFFFFF) {
                error = name + ": GIF image too large";
                return false;
            }
            // The logical screen's size comes first: the decoder allocates its canvas (and
            // more than one of it) from these two numbers before reading any frame.
            if (size >= 10) {
                // Width and height are 16-bit numbers, low byte first: bytes 0x40 0x01 give
                // 0x0140, or 320.
                const std::uint64_t sw = data[6] | (data[7] << 8), sh = data[8] | (data[9] << 8);
                if (const char* why = Bitmap::refusedSize(sw, sh)) {
                    error = name + ": GIF image of " + std::to_string(sw) + "x" + std::to_string(sh) + " refused (" + why + ")";
                    return false;
                }
            }
            int w = 0, h = 0, channels = 0;
            // The final 4 asks for RGBA whatever the file holds; channels receives the file's own
            // count and is not used.
            stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
            if (!pixels) {
                error = name + ": damaged GIF image (" + stbi_failure_reason() + ")";
                return false;
            }
            out.width = w;
            out.height = h;
            // The pixels are copied because the buffer belongs to stb_image and must go back
            // through its own free function.
            out.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
            stbi_image_free(pixels);
            return true;
        }
        case Format::Unknown: break;
    }
    error = name + (size == 0 ? ": empty file, not an image" : ": not a PNG, JPEG or GIF image");
    return false;
}

}  // namespace display
