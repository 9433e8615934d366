#include "RenderFixture.h"
#include "TestFont.h"

#include "display/BlurFilter.h"
#include "display/ColorMatrixFilter.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/TextField.h"

using namespace display;
using display::testing::pixelNear;
using display::testing::RenderTest;

TEST(ColorMatrix, AdjustmentsOnOneColour) {
    struct Case {
        const char* name;
        void (*adjust)(ColorMatrixFilter&);
        uint32_t in, out;
    } cases[] = {
        {"identity", [](ColorMatrixFilter&) {}, 0xFF336699, 0xFF336699},
        {"brightness +0.2", [](ColorMatrixFilter& f) { f.adjustBrightness(0.2f); }, 0xFF336699, 0xFF6699CC},
        {"contrast +1", [](ColorMatrixFilter& f) { f.adjustContrast(1); }, 0xFF4080C0, 0xFF0080FF},
        {"saturation −1", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 0xFFFF0000, 0xFF4C4C4C},
        {"hue ±180° twice", [](ColorMatrixFilter& f) { f.adjustHue(1); f.adjustHue(-1); }, 0xFF336699, 0xFF336699},
        {"invert", [](ColorMatrixFilter& f) { f.invert(); }, 0xFF336699, 0xFFCC9966},
        {"full tint keeps lightness", [](ColorMatrixFilter& f) { f.tint(0xFF0000); }, 0xFFFFFFFF, 0xFFFF0000},
        {"alpha untouched", [](ColorMatrixFilter& f) { f.adjustBrightness(1); }, 0x80000000, 0x80FFFFFF},
    };
    for (const Case& c : cases) {
        ColorMatrixFilter f;
        c.adjust(f);
        const uint32_t got = f.apply(c.in);
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((c.out >> shift) & 255), 2)
                << c.name << " got " << std::hex << got;
    }
    // Adjustments apply in the order they were made.
    ColorMatrixFilter a, b;
    a.adjustBrightness(0.25f);
    a.adjustContrast(1);
    b.adjustContrast(1);
    b.adjustBrightness(0.25f);
    EXPECT_NEAR(static_cast<int>(a.apply(0xFF404040) & 255), 0x80, 1);
    EXPECT_NEAR(static_cast<int>(b.apply(0xFF404040) & 255), 0x40, 1);
}

TEST_F(RenderTest, ColorMatrixFilterRecoloursTheObject) {
    auto quad = std::make_shared<Quad>(32, 32, 0xFF0000);
    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    quad->setFilter(filter);
    quad->setX(16);
    quad->setY(16);
    stage().addChild(quad);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 30, 30, 0x4C4C4C, 3));
    EXPECT_TRUE(pixelNear(b, 4, 4, 0x000000));
    // Half transparent: the filter output carries the alpha.
    quad->setAlpha(0.5f);
    EXPECT_TRUE(pixelNear(shot(), 30, 30, 0x262626, 3));
}

TEST_F(RenderTest, BlurGlowAndShadowSpreadBeyondTheObject) {
    stage().setColor(0xFF000000);
    auto quad = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    quad->setX(22);
    quad->setY(22);
    stage().addChild(quad);

    quad->setFilter(std::make_shared<BlurFilter>(4, 4));
    Bitmap b = shot();
    const uint32_t edgeOut = b.getPixel(20, 32) & 0xFF, centre = b.getPixel(32, 32) & 0xFF;
    EXPECT_GT(centre, 230u);
    EXPECT_GT(edgeOut, 20u);  // blurred past the left edge
    EXPECT_LT(edgeOut, 200u);
    EXPECT_TRUE(pixelNear(b, 2, 2, 0x000000));

    quad->setFilter(std::make_shared<GlowFilter>(0xFF0000, 1, 4, 3));
    b = shot();
    EXPECT_TRUE(pixelNear(b, 32, 32, 0xFFFFFF));
    const uint32_t glow = b.getPixel(20, 32);
    EXPECT_GT((glow >> 16) & 255, 30u);
    EXPECT_LT(glow & 255, 10u);

    stage().setColor(0xFF808080);
    quad->setFilter(std::make_shared<DropShadowFilter>(6, 0.785f, 0x000000, 1, 1, 1));
    b = shot();
    EXPECT_TRUE(pixelNear(b, 32, 32, 0xFFFFFF));
    EXPECT_LT(b.getPixel(45, 45) & 255, 60u);   // shadow down and right
    EXPECT_TRUE(pixelNear(b, 19, 19, 0x808080, 6));  // nothing up and left
}

TEST_F(RenderTest, TextShowsInItsColour) {
    BitmapFont::registerFont("blocks", display::testing::testFont());
    TextFormat format;
    format.font = "blocks";
    format.size = 20;
    format.color = 0x00FF00;
    auto field = std::make_shared<TextField>(64, 30, "AB", format);
    field->setY(10);
    stage().addChild(field);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 5, 20, 0x00FF00));   // inside the A
    EXPECT_TRUE(pixelNear(b, 17, 20, 0x00FF00));  // the kerned B overlaps from 16
    EXPECT_TRUE(pixelNear(b, 40, 20, 0x000000));  // after the text
    EXPECT_TRUE(pixelNear(b, 5, 5, 0x000000));    // above it
    BitmapFont::unregisterFont("blocks");
}
