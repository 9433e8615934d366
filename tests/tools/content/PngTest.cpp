// Packed pictures: each is stored in the narrowest PNG form that keeps its
// pixels, and the game's decoder reads back exactly the pixels drawn.
#include "core/Png.h"

#include "display/Bitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace content;

namespace {

// The colour type byte of a PNG's header chunk.
int colourType(const Bytes& png) { return png.size() > 25 ? png[25] : -1; }

RgbaImage picture(int width, int height, const std::function<void(int, int, uint8_t*)>& pixel) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixel(x, y, image.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4);
    return image;
}

// A byte that looks like noise, each salt another one, so a picture whose
// channels take different salts has far more than 256 colours.
uint8_t noise(int x, int y, int salt) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<uint8_t>((h ^ (h >> 16)) >> 8);
}

}  // namespace

TEST(PackedPng, StoresTheNarrowestFormAndTheGameReadsBackEveryPixel) {
    struct Case {
        const char* what;
        RgbaImage image;
        int type;  // the PNG colour type expected
    };
    const std::vector<Case> cases = {
        {"an opaque grey ramp", picture(300, 40, [](int x, int y, uint8_t* p) {
             p[0] = p[1] = p[2] = noise(x, y, 0);
             p[3] = 255;
         }), 0},
        {"an opaque colour picture", picture(300, 40, [](int x, int y, uint8_t* p) {
             p[0] = noise(x, y, 1);
             p[1] = noise(x, y, 2);
             p[2] = noise(x, y, 3);
             p[3] = 255;
         }), 2},
        {"a white glyph sheet with soft edges", picture(300, 40, [](int x, int y, uint8_t* p) {
             p[0] = p[1] = p[2] = static_cast<uint8_t>(255 - noise(x, y, 4) / 8);
             p[3] = noise(x, y, 5);
         }), 4},
        {"a few colours, some translucent", picture(64, 64, [](int x, int y, uint8_t* p) {
             const int k = (x / 8 + y / 8 * 8) % 12;
             p[0] = static_cast<uint8_t>(k * 20);
             p[1] = static_cast<uint8_t>(200 - k * 9);
             p[2] = static_cast<uint8_t>(k * k);
             p[3] = k < 3 ? 0 : k < 6 ? static_cast<uint8_t>(40 * k) : 255;
         }), 3},
        {"many colours with alpha", picture(300, 40, [](int x, int y, uint8_t* p) {
             p[0] = noise(x, y, 6);
             p[1] = noise(x, y, 7);
             p[2] = noise(x, y, 8);
             p[3] = noise(x, y, 9);
         }), 6},
        {"one transparent pixel", picture(1, 1, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 0; }), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes png = encodePng(c.image);
        EXPECT_EQ(colourType(png), c.type);

        display::Bitmap read;
        std::string error;
        ASSERT_TRUE(display::PngCodec::decode(png.data(), png.size(), c.what, read, error)) << error;
        EXPECT_EQ(read.width, c.image.width);
        EXPECT_EQ(read.height, c.image.height);
        EXPECT_TRUE(read.pixels == c.image.pixels) << "the game reads other pixels than were drawn";

        const std::optional<RgbaImage> again = decodePng(png);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->pixels == c.image.pixels) << "the generator reads other pixels than it wrote";

        // Never larger than the plain RGBA file libpng writes for the same pixels.
        display::Bitmap plain;
        plain.width = c.image.width;
        plain.height = c.image.height;
        plain.pixels = c.image.pixels;
        EXPECT_LE(png.size(), display::PngCodec::encode(plain).size());
    }
}

TEST(PackedPng, TheSamePixelsGiveTheSameBytes) {
    const RgbaImage image = picture(120, 30, [](int x, int y, uint8_t* p) {
        p[0] = noise(x, y, 1);
        p[1] = p[2] = 0;
        p[3] = static_cast<uint8_t>(x * 2);
    });
    EXPECT_EQ(encodePng(image), encodePng(image));
}
