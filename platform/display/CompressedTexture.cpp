/*
 * Reads, writes and decodes the GTX1 texture container. parse checks the header and then walks the
 * levels, unpacking zlib data at once or leaving it for unpackLevels; encode writes the same
 * layout back. decodeToRgba turns one unpacked level into plain pixels. levelSize is the shared
 * rule for how many bytes a level must have, and the length checks rest on it.
 */
#include "display/CompressedTexture.h"

#include <algorithm>

#include "runtime/Zlib.h"

namespace display {

namespace {
// Flag bit 0 (offset 6): every level is a zlib stream.
constexpr uint8_t kDeflated = 1;

// Does no range check: the caller makes sure that four bytes exist at `at`. Bytes are widened
// before shifting so the top one cannot overflow a signed int.
uint32_t readU32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
void writeU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// A deflated level unpacked in place: no longer than the level can be, and
// then exactly that long, else the error names the level (and `where` it lay).
bool unpackLevel(std::vector<uint8_t>& level, std::size_t expected, const std::string& name, int index,
                 const std::string& where, std::string& error) {
    auto unpacked = runtime::Zlib::decompress(level, expected);
    if (!unpacked || unpacked->size() != expected) {
        error = name + ": level " + std::to_string(index) + " does not unpack to its " + std::to_string(expected) +
                " bytes" + where;
        return false;
    }
    level = std::move(*unpacked);
    return true;
}
uint8_t clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Fills out[row][column][channel] from one 8-byte block. The block is cut into two halves, each
// with a base colour and a brightness table; every pixel then picks one of four offsets from its
// half's table.
void decodeEtc1Block(const uint8_t* block, uint8_t out[4][4][3]) {
    static const int tables[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
    // The two words inside a block are big-endian, unlike the numbers of the container.
    const uint32_t hi = (uint32_t(block[0]) << 24) | (uint32_t(block[1]) << 16) | (uint32_t(block[2]) << 8) | block[3];
    const uint32_t lo = (uint32_t(block[4]) << 24) | (uint32_t(block[5]) << 16) | (uint32_t(block[6]) << 8) | block[7];
    const bool diff = (hi >> 1) & 1, flip = hi & 1;
    int base[2][3];
    if (!diff) {
        for (int c = 0; c < 3; ++c) {
            // Multiplying by 17 repeats the four bits, so 15 becomes 255 and 8 becomes 136.
            base[0][c] = ((hi >> (28 - 8 * c)) & 0xF) * 17;
            base[1][c] = ((hi >> (24 - 8 * c)) & 0xF) * 17;
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            const int b5 = (hi >> (27 - 8 * c)) & 0x1F;
            int d = (hi >> (24 - 8 * c)) & 0x7;
            // The second base is stored as a signed 3-bit difference, -4 to 3: a raw 6 means -2.
            if (d >= 4) d -= 8;
            const int b2 = std::clamp(b5 + d, 0, 31);
            // The top bits are repeated below to fill eight: 31 becomes 255 and 16 becomes 132.
            base[0][c] = (b5 << 3) | (b5 >> 2);
            base[1][c] = (b2 << 3) | (b2 >> 2);
        }
    }
    const int cw[2] = {int((hi >> 5) & 7), int((hi >> 2) & 7)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            // Pixels are numbered down the columns, so x = 1, y = 2 is bit 6.
            const int i = x * 4 + y;
            // With flip set the halves are top and bottom, otherwise left and right.
            const int sub = flip ? (y >= 2) : (x >= 2);
            // The high bit of the index comes from the upper 16 bits and gives the sign; the low
            // bit picks the small or large offset. With table 0, index 3 means -8 and index 0
            // means +2.
            const int idx = (((lo >> (16 + i)) & 1) << 1) | ((lo >> i) & 1);
            const int t = tables[cw[sub]][idx & 1];
            const int mod = (idx & 2) ? -t : t;
            for (int c = 0; c < 3; ++c) out[y][x][c] = clamp255(base[sub][c] + mod);
        }
}
}  // namespace

std::size_t CompressedTexture::levelSize(PixelFormat format, int w, int h) {
    switch (format) {
        case PixelFormat::RGBA8888: return std::size_t(w) * h * 4;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444: return std::size_t(w) * h * 2;
        // Partial blocks count as whole ones: 5×5 pixels take 2×2 blocks, 32 bytes.
        case PixelFormat::ETC1: return std::size_t((w + 3) / 4) * ((h + 3) / 4) * 8;
    }
    return 0;
}

bool CompressedTexture::parse(const std::vector<uint8_t>& b, const std::string& name, CompressedTexture& out,
                              std::string& error, bool unpack) {
    // The size test comes first; it also covers the fixed header reads below.
    if (b.size() < 16 || b[0] != 'G' || b[1] != 'T' || b[2] != 'X' || b[3] != '1') {
        error = name + ": not a GPU texture container (bad magic)";
        return false;
    }
    // Checked before the cast, so the value is a real PixelFormat from here on.
    if (b[4] > 3) {
        error = name + ": unknown pixel format " + std::to_string(b[4]) + " at offset 4";
        return false;
    }
    const auto format = static_cast<PixelFormat>(b[4]);
    const int levels = b[5];
    const uint8_t flags = b[6];
    if ((flags & ~kDeflated) != 0) {
        error = name + ": unknown flags " + std::to_string(flags) + " at offset 6";
        return false;
    }
    const bool deflated = (flags & kDeflated) != 0;
    const uint32_t w = readU32(b, 8), h = readU32(b, 12);
    if (levels < 1 || levels > 16) {
        error = name + ": level count " + std::to_string(levels) + " out of range at offset 5";
        return false;
    }
    // These limits keep the largest level, 16384×16384 RGBA, at 2^30 bytes, which fits the 32-bit
    // length field.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        error = name + ": size " + std::to_string(w) + "x" + std::to_string(h) + " out of range at offset 8";
        return false;
    }
    CompressedTexture result;
    result.format = format;
    result.width = static_cast<int>(w);
    result.height = static_cast<int>(h);
    std::size_t at = 16;
    for (int i = 0; i < levels; ++i) {
        // Each side halves and stops at 1: a 5×3 picture has levels 5×3, 2×1 and 1×1.
        const int lw = std::max(1, result.width >> i), lh = std::max(1, result.height >> i);
        if (at + 4 > b.size()) {
            error = name + ": level " + std::to_string(i) + " is missing at offset " + std::to_string(at);
            return false;
        }
        const uint32_t len = readU32(b, at);
        const std::size_t expected = levelSize(format, lw, lh);
        // A zlib stream can have any length, so only raw levels are compared here; unpacking
        // checks the others.
        if (!deflated && len != expected) {
            error = name + ": level " + std::to_string(i) + " holds " + std::to_string(len) + " bytes, expected " +
                    std::to_string(expected) + " (offset " + std::to_string(at) + ")";
            return false;
        }
        at += 4;
        // `at` is already known to be within the data, so the subtraction cannot wrap, while at +
        // len could where size_t has 32 bits.
        if (b.size() - at < len) {
            error = name + ": level " + std::to_string(i) + " is cut short at offset " + std::to_string(at);
            return false;
        }
        const auto first = b.begin() + static_cast<std::ptrdiff_t>(at);
        result.levels.emplace_back(first, first + len);
        if (deflated && !unpack)
            result.deflated = true;
        else if (deflated && !unpackLevel(result.levels.back(), expected, name, i,
                                          " (offset " + std::to_string(at) + ")", error))
            return false;
        at += len;
    }
    // `out` is assigned only on success, so a failed parse leaves it as it was. Bytes after the
    // last level are ignored.
    out = std::move(result);
    return true;
}

bool CompressedTexture::unpackLevels(CompressedTexture& t, const std::string& name, std::string& error) {
    if (!t.deflated) return true;
    for (std::size_t i = 0; i < t.levels.size(); ++i) {
        const int shift = static_cast<int>(i);
        // The streams do not carry their picture size, so it is worked out from the level index by
        // the same rule as in parse.
        const std::size_t expected =
            levelSize(t.format, std::max(1, t.width >> shift), std::max(1, t.height >> shift));
        if (!unpackLevel(t.levels[i], expected, name, static_cast<int>(i), "", error)) return false;
    }
    t.deflated = false;
    return true;
}

// Takes the levels as unpacked data and does not look at t.deflated. The stored length is that of
// the data after any compression.
std::vector<uint8_t> CompressedTexture::encode(const CompressedTexture& t, bool deflate) {
    std::vector<uint8_t> b = {'G', 'T', 'X', '1', static_cast<uint8_t>(t.format),
                              static_cast<uint8_t>(t.levels.size()), deflate ? kDeflated : uint8_t(0), 0};
    writeU32(b, static_cast<uint32_t>(t.width));
    writeU32(b, static_cast<uint32_t>(t.height));
    for (const auto& level : t.levels) {
        const std::vector<uint8_t> data = deflate ? runtime::Zlib::compress(level, 9) : level;
        writeU32(b, static_cast<uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

std::vector<uint8_t> CompressedTexture::decodeToRgba(PixelFormat format, int w, int h,
                                                     const std::vector<uint8_t>& data) {
    // This check covers the reads below. Longer data is accepted and its tail ignored.
    if (w <= 0 || h <= 0 || data.size() < levelSize(format, w, h)) return {};
    std::vector<uint8_t> out(std::size_t(w) * h * 4);
    switch (format) {
        case PixelFormat::RGBA8888:
            std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin());
            break;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
            for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
                // The 16-bit words are little-endian, with red in the top bits in both formats.
                const unsigned v = data[2 * i] | (unsigned(data[2 * i + 1]) << 8);
                uint8_t* p = &out[4 * i];
                if (format == PixelFormat::RGB565) {
                    const unsigned r = v >> 11, g = (v >> 5) & 63, bl = v & 31;
                    // Repeating the top bits makes full intensity reach 255: 31 gives 248 | 7, and
                    // a green of 63 gives 252 | 3.
                    p[0] = uint8_t((r << 3) | (r >> 2));
                    p[1] = uint8_t((g << 2) | (g >> 4));
                    p[2] = uint8_t((bl << 3) | (bl >> 2));
                    p[3] = 255;
                } else {
                    p[0] = uint8_t(((v >> 12) & 15) * 17);
                    p[1] = uint8_t(((v >> 8) & 15) * 17);
                    p[2] = uint8_t(((v >> 4) & 15) * 17);
                    p[3] = uint8_t((v & 15) * 17);
                }
            }
            break;
        case PixelFormat::ETC1: {
            const int bw = (w + 3) / 4, bh = (h + 3) / 4;
            uint8_t block[4][4][3];
            for (int by = 0; by < bh; ++by)
                for (int bx = 0; bx < bw; ++bx) {
                    decodeEtc1Block(&data[(std::size_t(by) * bw + bx) * 8], block);
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x) {
                            const int px = bx * 4 + x, py = by * 4 + y;
                            // Blocks at the right and bottom edges can reach past the picture. At
                            // width 5 the second block fills only column 4, and its other three
                            // columns are dropped.
                            if (px >= w || py >= h) continue;
                            uint8_t* p = &out[(std::size_t(py) * w + px) * 4];
                            p[0] = block[y][x][0];
                            p[1] = block[y][x][1];
                            p[2] = block[y][x][2];
                            p[3] = 255;
                        }
                }
            break;
        }
    }
    return out;
}

}  // namespace display
