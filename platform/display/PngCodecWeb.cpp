// PNG files in the browser build: stb_image reads them, stb_image_write writes
// them (the Debian package's headers, built here with only their PNG parts).
#include <climits>
#include <cstring>

#include "display/Bitmap.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace display {

// Reads and writes PNG through stb_image, with pixels as four bytes each in RGBA order. The
// decoder calls readSize first, which checks the header and keeps the file length within the int
// that stb takes. Banded decoding goes through decodeWholeInBands, and encoding gathers stb's
// output through a callback into a vector.
bool PngCodec::decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out,
                      std::string& error) {
    // The header and its size are checked before any pixel is unpacked.
    int w = 0, h = 0, channels = 0;
    if (!readSize(data, size, name, w, h, error)) return false;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count,
    // which is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = name + ": damaged PNG image (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // stb owns its buffer, so the pixels are copied out before it is freed. `out` is not touched
    // when decoding fails.
    out.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool PngCodec::decodeInBands(const uint8_t* data, std::size_t size, const std::string& name, int bandRows,
                             const Band& band, std::string& error) {
    // stb_image reads a picture whole: its bands come from that.
    return decodeWholeInBands(data, size, name, bandRows, band, error);
}

bool PngCodec::readSize(const uint8_t* data, std::size_t size, const std::string& name, int& width, int& height,
                        std::string& error) {
    if (!data || size == 0) {
        error = name + ": empty file, not a PNG image";
        return false;
    }
    // Checked before the first cast of `size` to int, and decode relies on it for its own cast.
    if (size > std::size_t(INT_MAX)) {
        error = name + ": not a PNG image (too large a file)";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Parses the header without unpacking pixels, so a file with damaged picture data can pass
    // here and fail later in decode.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels)) {
        error = name + ": not a PNG image (" + stbi_failure_reason() + ")";
        return false;
    }
    if (const char* why = Bitmap::refusedSize(std::uint64_t(w), std::uint64_t(h))) {
        error = name + ": unsupported PNG size " + std::to_string(w) + "x" + std::to_string(h) + " (" + why + ")";
        return false;
    }
    width = w;
    height = h;
    return true;
}

namespace {
// stb's write callback: `context` is the vector given to stbi_write_png_to_func, and each block
// goes at its end, so output in several pieces stays in order.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> PngCodec::encode(const Bitmap& bitmap) {
    std::vector<uint8_t> result;
    if (bitmap.isEmpty()) return result;
    // The last argument is the bytes from one row to the next: rows are packed without padding, so
    // a width of 100 gives 400. On failure the result is cleared, so callers see an empty vector,
    // as for an empty bitmap.
    if (!stbi_write_png_to_func(append, &result, bitmap.width, bitmap.height, 4, bitmap.pixels.data(),
                                bitmap.width * 4))
        result.clear();
    return result;
}

}  // namespace display
