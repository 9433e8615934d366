// PNG files through libpng's simplified API (the web build has PngCodecWeb.cpp).
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "display/Bitmap.h"

namespace display {

// Turns PNG bytes into 8-bit RGBA pixels, whole or in bands of rows, and pixels back into PNG
// bytes. Both ways of decoding go through readSize first, so a bad header or a refused size ends
// with a message in `error` before memory for pixels is taken. Decoding in bands reads row by row
// only for plain pictures and hands the rest to decodeWholeInBands. Its libpng errors come back by
// longjmp, while the simplified API reports them by return value.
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
    // The format has to be set before this, since the macro works out the bytes from it: 100 x 50
    // in RGBA gives 20000.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = name + ": damaged PNG image (" + image.message + ")";
        // Freed only after `message` was read into the error. A successful finish has already
        // released libpng's state, so the path below needs no free.
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

namespace {

// A read position over the caller's bytes, which it does not own. `offset` never passes `size`, so
// `size - offset` cannot wrap.
struct MemoryReader {
    const uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the offset, which could overflow. With size
    // 100 and offset 90, a request for 20 exceeds the remaining 10, and png_error does not return.
    if (length > reader->size - reader->offset) png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// libpng requires an error handler not to return. This one keeps the text in the string given at
// creation, then jumps to the setjmp in decodeInBands.
void noteError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Passed in place of null, which would select libpng's own warning handler.
void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

bool PngCodec::decodeInBands(const uint8_t* data, std::size_t size, const std::string& name, int bandRows,
                             const Band& band, std::string& error) {
    int width = 0, height = 0;
    if (!readSize(data, size, name, width, height, error)) return false;
    // The band loop advances by this many rows, so zero would never end.
    if (bandRows < 1) bandRows = 1;
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, noteError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return decodeWholeInBands(data, size, name, bandRows, band, error);
    }
    MemoryReader reader{data, size, 0};
    // Declared before the jump point, so that a longjmp leaves them valid.
    std::vector<uint8_t> rows;
    // Changed between setjmp and longjmp: without volatile its value after the jump would be
    // indeterminate.
    volatile bool rowByRow = false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // Until rowByRow is set no band has been handed out, so decoding can start over another
        // way. Afterwards a restart would deliver rows twice, so the call fails, and the caller
        // may already have received some bands.
        if (!rowByRow) return decodeWholeInBands(data, size, name, bandRows, band, error);
        error = name + ": damaged PNG image (" + message + ")";
        return false;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    // Rows are read as they are stored only where that gives what `decode`
    // gives: 8-bit RGB(A), not interlaced, with nothing that would have the
    // pixels converted (a gamma or colour profile other than sRGB's, a
    // transparent colour key).
    const bool sRgb = png_get_valid(png, info, PNG_INFO_sRGB) != 0;
    // An sRGB chunk overrides gAMA and cHRM, so those two matter only without it. The size must
    // match readSize's, because the row buffer is sized from that.
    const bool plain = depth == 8 && (colour == PNG_COLOR_TYPE_RGBA || colour == PNG_COLOR_TYPE_RGB) &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       (sRgb || (!png_get_valid(png, info, PNG_INFO_gAMA) && !png_get_valid(png, info, PNG_INFO_cHRM))) &&
                       !png_get_valid(png, info, PNG_INFO_iCCP) && !png_get_valid(png, info, PNG_INFO_tRNS) &&
                       png_get_image_width(png, info) == png_uint_32(width) &&
                       png_get_image_height(png, info) == png_uint_32(height);
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return decodeWholeInBands(data, size, name, bandRows, band, error);
    }
    // Adds an opaque alpha byte after each pixel, so 10 20 30 becomes 10 20 30 255 and rows fill
    // the four-byte stride. It must be set before png_read_update_info.
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    rowByRow = true;
    const std::size_t stride = std::size_t(width) * 4;
    const int bandHeight = std::min(bandRows, height);
    rows.resize(stride * std::size_t(bandHeight));
    // With height 10 and bandRows 4, bands start at rows 0, 4 and 8 and hold 4, 4 and 2 rows.
    for (int y = 0; y < height; y += bandHeight) {
        const int count = std::min(bandHeight, height - y);
        for (int r = 0; r < count; ++r) png_read_row(png, rows.data() + std::size_t(r) * stride, nullptr);
        // The buffer is reused for the next band, so the callback must copy whatever it wants to
        // keep.
        band(y, count, rows.data());
    }
    // Reads on to the end of the file. An error here still makes the call return false, though
    // every band has been delivered.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Reads only the header. `width` and `height` are written on success alone, after refusedSize has
// accepted the unsigned values, so the casts to int come last.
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
    // With a null buffer libpng only works out the size needed. The second call writes for real
    // and stores the bytes used in `size`, to which the result is then trimmed. A failure in
    // either call gives an empty vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.pixels.data(), 0, nullptr)) return result;
    result.resize(size);
    if (!png_image_write_to_memory(&image, result.data(), &size, 0, bitmap.pixels.data(), 0, nullptr))
        result.clear();
    else
        result.resize(size);
    return result;
}

}  // namespace display
