/*
 * Draws a known scene through the shared painter of one display host and checks the pixels of the
 * pictures made from it. The host is created once for the suite and reused by each test, which
 * builds its own scene. One test reads the plain picture; the other reads the scaled, grey,
 * blurred one and the JPEG text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Screenshot.h"
#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "runtime/Crypto.h"

using game::Screenshot;

namespace {
struct ScreenshotTest : ::testing::Test {
    // Held in a function's static so that the static suite hooks and the tests reach the same
    // host; it stays null until the suite is set up.
    static std::unique_ptr<display::DisplayHost>& host() {
        static std::unique_ptr<display::DisplayHost> h;
        return h;
    }
    static void SetUpTestSuite() {
        display::DisplayHostOptions options;
        // The window is far smaller than the 870 x 670 picture expected below, so the picture's
        // size cannot come from the window.
        options.window.width = 64;
        options.window.height = 64;
        options.window.highDpi = false;
        options.window.vsync = false;
        host() = display::DisplayHost::create(options);
    }
    static void TearDownTestSuite() { host().reset(); }
    void SetUp() override {
        if (!host()) GTEST_SKIP() << "no OpenGL ES context";
    }
    // A red block on the left, a blue block on the right, white elsewhere.
    std::shared_ptr<display::Sprite> scene() {
        auto s = std::make_shared<display::Sprite>();
        auto red = std::make_shared<display::Quad>(400, 670, 0xFF0000);
        auto blue = std::make_shared<display::Quad>(300, 670, 0x0000FF);
        blue->setX(570);
        s->addChild(red);
        s->addChild(blue);
        return s;
    }
    static int channel(uint32_t argb, int shift) { return int((argb >> shift) & 255); }
};
}  // namespace

TEST_F(ScreenshotTest, OriginalIsTheGameAreaOverWhite) {
    auto content = scene();
    auto shot = Screenshot::original(host()->sharedPainter(), content.get());
    ASSERT_EQ(shot.width, 870);
    ASSERT_EQ(shot.height, 670);
    // The mask drops alpha. Red covers x 0 to 400 and blue 570 to 870, so x = 500 falls in the
    // bare gap.
    EXPECT_EQ(shot.getPixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.getPixel(500, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.getPixel(800, 660) & 0xFFFFFF, 0x0000FFu);
    // With no content the picture must still come out white, read here at its centre.
    auto empty = Screenshot::original(host()->sharedPainter(), nullptr);
    EXPECT_EQ(empty.getPixel(435, 335) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ScreenshotTest, PauseOverlayPictureIsQuarterSizeGreyDarkAndBlurred) {
    auto content = scene();
    auto picture = Screenshot::blurred(host()->sharedPainter(), content.get(), 0.25f, 20, -80, -20, 0xBCD9F2);
    std::filesystem::create_directories(VELKARO_SCREENSHOT_DIR);
    display::PngCodec::save(picture, std::string(VELKARO_SCREENSHOT_DIR) + "/pause-overlay.png");
    // 870 x 0.25 = 217.5 and 670 x 0.25 = 167.5: both halves round up.
    ASSERT_EQ(picture.width, 218);
    ASSERT_EQ(picture.height, 168);
    // At quarter scale these columns are 80, 480 and 800 of the scene: red, gap, blue.
    for (auto [x, y] : {std::pair{20, 80}, std::pair{120, 80}, std::pair{200, 80}}) {
        const uint32_t p = picture.getPixel(x, y);
        EXPECT_NEAR(channel(p, 16), channel(p, 8), 3) << x;  // grey
        EXPECT_NEAR(channel(p, 8), channel(p, 0), 3) << x;
    }
    // Darkened: the white middle is no longer white.
    EXPECT_LT(channel(picture.getPixel(120, 80), 16), 200);
    // Blurred: across the red/white edge at x = 100 the grey steps smoothly.
    const int left = channel(picture.getPixel(90, 80), 8), edge = channel(picture.getPixel(100, 80), 8),
              right = channel(picture.getPixel(110, 80), 8);
    EXPECT_LT(left, edge);
    EXPECT_LT(edge, right);

    const std::string text = Screenshot::jpgString(host()->sharedPainter(), content.get());
    const auto jpeg = runtime::base64Decode(text);
    ASSERT_TRUE(jpeg.has_value());
    ASSERT_GT(jpeg->size(), 4u);
    // FF D8 is the marker that starts every JPEG stream.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
}
