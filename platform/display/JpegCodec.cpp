/*
 * Turns JPEG bytes into four-byte pixels and back through libjpeg, with the library's errors
 * brought out as return values. Decoding calls decodeInto twice on the same decompressor: the
 * first call reads the header for the size, decode checks that size and allocates, and the second
 * call fills the rows. A fatal error formats its message and jumps to the setjmp armed last, after
 * which the caller destroys the libjpeg object.
 */
#include "display/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace display {

namespace {
// The library's struct must stay the first member: libjpeg knows only a pointer to it, and onError
// casts that pointer back to the whole.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a truncated file, say) end the decoding too: half a photo is a broken file.
void onWarning(j_common_ptr info, int level) {
    // Negative levels are warnings; zero and up are trace messages, which are ignored.
    if (level < 0) onError(info);
}

// What decode needs across the jump, kept out of C++ objects with destructors.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, const uint8_t* data, std::size_t size, uint8_t* pixels,
                int width, bool readHeaderOnly, int* outWidth, int* outHeight) {
    // Armed again on each call, since a jump target is valid only while the function that set it
    // is still running.
    if (setjmp(errors.jump)) return false;
    if (readHeaderOnly) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
        jpeg_read_header(&info, TRUE);
        // Set after the header is read, because that picks a default colour space, and before
        // decompression starts.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_calc_output_dimensions(&info);
        *outWidth = int(info.output_width);
        *outHeight = int(info.output_height);
        return true;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // The library advances output_scanline itself. With a width of 10, row 2 starts at byte 2
        // * 10 * 4 = 80.
        JSAMPROW rows[1] = {pixels + std::size_t(info.output_scanline) * std::size_t(width) * 4};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}
}  // namespace

bool JpegCodec::decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out, std::string& error) {
    if (!data || size == 0) {
        error = name + ": empty file, not a JPEG image";
        return false;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onWarning;
    int width = 0, height = 0;
    if (!decodeInto(info, errors, data, size, nullptr, 0, true, &width, &height)) {
        error = name + ": damaged JPEG image (" + errors.message + ")";
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = name + ": unsupported JPEG size " + std::to_string(width) + "x" + std::to_string(height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The size limit above keeps this at 16384 * 16384 * 4 bytes, 1 GiB, at most.
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    if (!decodeInto(info, errors, data, size, pixels.data(), width, false, nullptr, nullptr)) {
        error = name + ": damaged JPEG image (" + errors.message + ")";
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_destroy_decompress(&info);
    // Reached only on success, so a failed decode leaves `out` as it was.
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> JpegCodec::encode(const Bitmap& bitmap, int quality) {
    if (bitmap.isEmpty()) return {};
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Rows are converted outside the jump region so no C++ object lives across longjmp.
    std::vector<uint8_t> row(static_cast<std::size_t>(bitmap.width) * 3);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(bitmap.width);
    info.image_height = JDIMENSION(bitmap.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also set the quality
    // tables, so jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* src = bitmap.pixels.data() + std::size_t(info.next_scanline) * bitmap.width * 4;
        for (int x = 0; x < bitmap.width; ++x) {
            row[x * 3] = src[x * 4];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_finish_compress writes the last bytes and settles buffer and size, so the copy waits
    // for it.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace display
