/*
 * Small images are built in memory, put through ImageCodec, and checked for pixels or for error
 * text. halves() supplies a two-colour bitmap that the PNG and JPEG encoders turn into input,
 * while the GIF is a fixed byte list that the failure test patches or shortens. Both tests walk a
 * table of cases and label each check with the file name, which decode also receives so that its
 * errors can carry it. Lossless formats are compared exactly and JPEG within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/ImageCodec.h"
#include "display/JpegCodec.h"

using display::Bitmap;
using display::ImageCodec;

namespace {

// A 1×1 GIF whose one pixel is red (palette of red and black).
const std::vector<uint8_t> kRedGif{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                   0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                   0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

Bitmap halves() {
    Bitmap b(16, 8, 0xFF2040E0);  // blue on the left
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) b.setPixel(x, y, 0xFFE04020);  // red on the right
    return b;
}

// Compares red, green and blue and leaves alpha out. The casts to int matter: subtracting the
// unsigned channels directly would wrap when `got` is the smaller. A tolerance of 0 demands equal
// colours.
bool near(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > tolerance) return false;
    return true;
}

// Takes its vector by value, so the caller's bytes stay whole. The min keeps a `keep` beyond the
// end from padding the data with zeros.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

}  // namespace

// Each format is told by its bytes and decoded to the pixels it holds; a file
// saved under another format's name is still read for what it is.
TEST(ImageCodec, DecodesPngJpegAndGif) {
    const Bitmap source = halves();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ImageCodec::Format format;
        int width, tolerance;
        uint32_t left, right;
    };
    const std::vector<Case> cases{
        {"photo.png", display::PngCodec::encode(source), ImageCodec::Format::Png, 16, 0, 0xFF2040E0, 0xFFE04020},
        {"photo.jpg", display::JpegCodec::encode(source, 95), ImageCodec::Format::Jpeg, 16, 24, 0xFF2040E0, 0xFFE04020},
        {"avatar.png", display::JpegCodec::encode(source, 95), ImageCodec::Format::Jpeg, 16, 24, 0xFF2040E0, 0xFFE04020},
        {"stub.gif", kRedGif, ImageCodec::Format::Gif, 1, 0, 0xFFFF0000, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        // sniff gets no name, so the JPEG bytes called avatar.png must come out as Jpeg.
        EXPECT_EQ(ImageCodec::sniff(c.bytes.data(), c.bytes.size()), c.format) << c.name;
        Bitmap out;
        std::string error;
        ASSERT_TRUE(ImageCodec::decode(c.bytes.data(), c.bytes.size(), c.name, out, error)) << c.name << ": " << error;
        EXPECT_EQ(out.width, c.width) << c.name;
        // Samples one pixel in from each side, away from the colour edge at x = 8 where JPEG may
        // blur. Width 16 gives 1 and 14; width 1 gives min(1, 0) = 0 and max(0, -1) = 0, the
        // single pixel twice.
        const int left = std::min(1, out.width - 1), right = std::max(0, out.width - 2);
        EXPECT_TRUE(near(out.getPixel(left, 0), c.left, c.tolerance)) << c.name << std::hex << " " << out.getPixel(left, 0);
        EXPECT_TRUE(near(out.getPixel(right, 0), c.right, c.tolerance)) << c.name;
        // near() ignores alpha, so opacity needs its own check.
        EXPECT_EQ(out.getPixel(0, 0) >> 24, 0xFFu) << c.name;
    }
}

// A broken file of any format is a clear error naming the file, never an abort.
TEST(ImageCodec, BrokenFilesAreNamedErrors) {
    const std::vector<uint8_t> png = display::PngCodec::encode(halves());
    const std::vector<uint8_t> jpeg = display::JpegCodec::encode(halves(), 90);
    std::vector<uint8_t> gifHuge = kRedGif;  // a screen of 65535×65535
    gifHuge[6] = gifHuge[7] = gifHuge[8] = gifHuge[9] = 0xFF;
    const std::vector<uint8_t> gifHeaderOnly = cut(kRedGif, 6);
    std::vector<uint8_t> gifWide = kRedGif;  // a screen of 14649×14649: gigabytes of canvas before any frame
    // Bytes 6 to 9 hold width and height, two bytes each with the low one first: 0x3939 is 57 *
    // 256 + 57 = 14649.
    gifWide[6] = gifWide[7] = gifWide[8] = gifWide[9] = 0x39;
    std::vector<uint8_t> jpegJunk = jpeg;
    // The first 20 bytes stay, so the data still starts as a JPEG; the rest becomes a pattern that
    // wraps at 256, for example 140 at index 20 and 3 at index 37.
    for (size_t i = 20; i < jpegJunk.size(); ++i) jpegJunk[i] = uint8_t(i * 7);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string says;
    };
    const std::vector<Case> cases{
        {"empty.png", {}, "empty file"},
        {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG, JPEG or GIF image"},
        {"cut.png", cut(png, 40), "cut.png"},
        {"cut.jpg", cut(jpeg, jpeg.size() / 2), "damaged JPEG"},
        {"header.jpg", cut(jpeg, 3), "damaged JPEG"},
        {"junk.jpg", jpegJunk, "junk.jpg"},
        {"huge.gif", gifHuge, "huge.gif: GIF image of 65535x65535 refused"},
        {"wide.gif", gifWide, "wide.gif: GIF image of 14649x14649 refused (more than 4096x4096 pixels)"},
        {"cut.gif", gifHeaderOnly, "damaged GIF"},
    };
    for (const auto& c : cases) {
        Bitmap out;
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(c.bytes.data(), c.bytes.size(), c.name, out, error)) << c.name;
        // `says` is matched anywhere in the message. Where it is just the file name, the wording
        // of the error is left open.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << c.name << ": " << error;
    }
}
