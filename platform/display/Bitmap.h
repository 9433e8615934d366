#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace display {

// Pixels in memory: RGBA rows of 8-bit channels, top row first, alpha not premultiplied.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // The most pixels an image file may decode to (64 MiB as RGBA), and its
    // longest side: a larger one is refused before its pixels are allocated.
    static constexpr std::uint64_t MAX_PIXELS = 4096ull * 4096;
    static constexpr std::uint32_t MAX_SIDE = 16384;
    // Null when `width` x `height` is a size a decoder may allocate, else why not.
    static const char* refusedSize(std::uint64_t width, std::uint64_t height);

    Bitmap() = default;
    Bitmap(int w, int h, uint32_t argb = 0);
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // 0xAARRGGBB of one pixel; 0 outside.
    uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
};

// PNG files through libpng. Decoding fails with a message naming `name`.
class PngCodec {
public:
    static bool decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out,
                       std::string& error);
    // Reads only the header: the picture's size, refused as `decode` would
    // refuse it; false with the error otherwise.
    static bool readSize(const uint8_t* data, std::size_t size, const std::string& name, int& width, int& height,
                         std::string& error);
    static std::vector<uint8_t> encode(const Bitmap& bitmap);
    static bool save(const Bitmap& bitmap, const std::string& path);
    // Decodes the same pixels as `decode`, handing them on in bands of at most
    // `bandRows` rows, top first: `band(firstRow, rows, pixels)` gets straight
    // RGBA rows it may change. Only a band's rows are held at a time (an
    // interlaced file is decoded whole first). False with the error, as
    // `decode`, when the file is refused or damaged (bands before the damage
    // have been handed on by then).
    using Band = std::function<void(int firstRow, int rows, uint8_t* pixels)>;
    static bool decodeInBands(const uint8_t* data, std::size_t size, const std::string& name, int bandRows,
                              const Band& band, std::string& error);
    // `decode`'s whole picture handed on in bands as `decodeInBands` hands
    // them (for files read whole, not row by row).
    static bool decodeWholeInBands(const uint8_t* data, std::size_t size, const std::string& name, int bandRows,
                                   const Band& band, std::string& error);
};

inline bool PngCodec::decodeWholeInBands(const uint8_t* data, std::size_t size, const std::string& name,
                                         int bandRows, const Band& band, std::string& error) {
    Bitmap whole;
    if (!decode(data, size, name, whole, error)) return false;
    if (bandRows < 1) bandRows = 1;
    const std::size_t stride = std::size_t(whole.width) * 4;
    for (int y = 0; y < whole.height; y += bandRows)
        band(y, whole.height - y < bandRows ? whole.height - y : bandRows, whole.pixels.data() + std::size_t(y) * stride);
    return true;
}

}  // namespace display
