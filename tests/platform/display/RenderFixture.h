/*
 * Runs pixel tests against one DisplayHost that the tests of a suite share. The host is made
 * before the suite's first test and dropped after its last; in between, the stage is emptied
 * before a test fills it, and the test checks single pixels of a screenshot with pixelNear. When
 * no host can be made, the tests are skipped instead of failing.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/DisplayHost.h"

namespace display::testing {

// One offscreen window for all pixel tests of a binary: a 64×64 stage on a 64×64 framebuffer.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (host()) return;
        DisplayHostOptions options;
        options.window.width = 64;
        options.window.height = 64;
        options.window.highDpi = false;
        options.window.vsync = false;
        options.color = 0xFF000000;
        std::string error;
        host() = DisplayHost::create(options, clock(), &error);
        if (!host()) std::fprintf(stderr, "no GL host: %s\n", error.c_str());
    }
    static void TearDownTestSuite() { host().reset(); }
    void SetUp() override {
        if (!host()) GTEST_SKIP() << "no OpenGL ES context";
        // The host outlives a test, so the children and stage colour left by the former one are
        // cleared here.
        stage().removeChildren(0, -1, true);
        stage().setColor(0xFF000000);
    }
    static std::unique_ptr<DisplayHost>& host() {
        // A static inside the function lets this header hold the one host without a definition in
        // a .cpp file.
        static std::unique_ptr<DisplayHost> h;
        return h;
    }
    // Frames step by hand; nothing reads the wall clock.
    static runtime::ManualClock& clock() {
        static runtime::ManualClock c;
        return c;
    }
    Stage& stage() { return host()->stage(); }
    Bitmap shot() { return host()->screenshot(); }
};

// Compares one pixel's channels within a tolerance.
inline ::testing::AssertionResult pixelNear(const Bitmap& b, int x, int y, uint32_t expectedArgb, int tolerance = 3) {
    const uint32_t got = b.getPixel(x, y);
    // Alpha is not compared, so 0xFF0000 and 0xFFFF0000 expect the same. With tolerance 3, an
    // expected 0x80 takes 0x7D to 0x83.
    for (int shift : {16, 8, 0}) {
        const int g = (got >> shift) & 255, e = (expectedArgb >> shift) & 255;
        if (std::abs(g - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d,%d) is %08X, expected %08X", x, y, got, expectedArgb);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace display::testing
