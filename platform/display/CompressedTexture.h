#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/RenderBackend.h"

namespace display {

// The GPU texture container: pictures in a form the GPU takes as it is (packed or
// block-compressed), with their mip levels. All numbers little-endian.
//
//   offset  size  field
//   0       4     magic "GTX1"
//   4       1     format: 0 RGBA8888 (premultiplied), 1 RGB565, 2 RGBA4444 (premultiplied), 3 ETC1
//   5       1     level count, 1 … 16; level i is max(1, width >> i) × max(1, height >> i)
//   6       1     flags: bit 0 set, every level's data is one zlib stream of the
//                 size below (lossless, for pictures stored as raw pixels); others 0
//   7       1     reserved, 0
//   8       4     width in pixels (1 … 16384)
//   12      4     height in pixels (1 … 16384)
//   16      …     per level: 4-byte length, then that many bytes of data (with
//                 bit 0 of the flags, the length of the zlib stream)
//
// Data sizes per level: RGBA8888 w·h·4; RGB565 and RGBA4444 w·h·2 (16-bit words,
// rows top first); ETC1 ⌈w/4⌉·⌈h/4⌉·8 (standard 64-bit blocks, rows of blocks top first).
// Where the GPU lacks ETC1 the first level is decoded to RGBA at upload.
struct CompressedTexture {
    PixelFormat format = PixelFormat::RGBA8888;
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> levels;
    // The levels still hold their zlib streams (parsed with `unpack` false).
    bool deflated = false;

    // False with a message naming `name` and the offending field when the bytes are not a valid container.
    // `unpack` false keeps a deflated container's levels as their zlib streams (`deflated` set), so a
    // picture costs its file's bytes until `unpackLevels`.
    static bool parse(const std::vector<uint8_t>& bytes, const std::string& name, CompressedTexture& out,
                      std::string& error, bool unpack = true);
    // Unpacks levels kept as zlib streams (nothing when they are not); false with a message naming
    // `name` when one does not unpack to exactly its level's size.
    static bool unpackLevels(CompressedTexture& texture, const std::string& name, std::string& error);
    // `deflate` stores every level as a zlib stream (flag bit 0).
    static std::vector<uint8_t> encode(const CompressedTexture& texture, bool deflate = false);
    static std::size_t levelSize(PixelFormat format, int width, int height);
    // Premultiplied RGBA of one level; empty when the data is short.
    static std::vector<uint8_t> decodeToRgba(PixelFormat format, int width, int height,
                                             const std::vector<uint8_t>& data);
};

}  // namespace display
