// Atlases: packing, trimming and the SubTexture description.
#include "core/Atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace content;

namespace {

// Edges are exclusive, so rectangles that merely touch do not overlap: one spanning 0 to 10 and
// another starting at 10 are apart.
bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(AtlasPacking, PlacesEveryRectangleInsideThePageWithoutOverlap) {
    const std::vector<std::vector<std::pair<int, int>>> cases = {
        {{10, 10}},
        {{128, 176}, {128, 176}, {128, 176}, {40, 20}, {3, 300}},
        {{0, 0}, {1, 1}, {500, 20}, {20, 500}},
    };
    for (const auto& sizes : cases) {
        std::vector<PackRect> rects;
        for (auto [w, h] : sizes) rects.push_back(PackRect{w, h, 0, 0});
        PageSize page = packRects(rects, 2);
        // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is
        // 64.
        EXPECT_EQ(page.width & (page.width - 1), 0) << "width is a power of two";
        // The page ends just below the lowest rectangle: its padding, then at
        // most three rows to a multiple of four, no empty band beneath.
        int bottom = 0;
        for (const PackRect& r : rects) bottom = std::max(bottom, r.y + r.height);
        EXPECT_EQ(page.height % 4, 0);
        EXPECT_GE(page.height, bottom + 2);
        // With the lowest edge at 176, the padding makes 178 and rounding up to a multiple of four
        // gives 180, within the allowed 178 to 181.
        EXPECT_LE(page.height, bottom + 2 + 3);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].x, 0);
            EXPECT_LE(rects[i].x + rects[i].width, page.width);
            EXPECT_LE(rects[i].y + rects[i].height, page.height);
            // Empty rectangles are left out because one placed inside another would count as
            // overlapping although it covers no pixel.
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].width && rects[j].width) { EXPECT_FALSE(overlaps(rects[i], rects[j])) << i << " and " << j; }
        }
    }
}

TEST(AtlasBuilder, TrimsTransparentBordersIntoTheFrame) {
    AtlasBuilder builder("Test");
    CanvasPtr dot = makeCanvas(40, 30);
    cairo_rectangle(dot->cr(), 10, 5, 6, 4);
    cairo_set_source_rgb(dot->cr(), 1, 0, 0);
    cairo_fill(dot->cr());
    // The same canvas goes in twice, trimmed and whole, so the two regions differ only by
    // trimming. The 6 by 4 mark at (10, 5) must come back as the offsets -10 and -5.
    builder.add("dot", dot);
    builder.add("whole", dot, false);
    AtlasFiles files = builder.build();
    ASSERT_EQ(files.regions.size(), 2u);
    const AtlasRegion& trimmed = files.regions[0];
    EXPECT_EQ(trimmed.width, 6);
    EXPECT_EQ(trimmed.height, 4);
    EXPECT_EQ(trimmed.frameX, -10);
    EXPECT_EQ(trimmed.frameY, -5);
    EXPECT_EQ(trimmed.frameWidth, 40);
    EXPECT_EQ(trimmed.frameHeight, 30);
    EXPECT_EQ(files.regions[1].width, 40);
    EXPECT_EQ(files.regions[1].frameX, 0);
    auto image = decodePng(files.png);
    ASSERT_TRUE(image);
    // Pixels lie row by row with four bytes each, so this is the mark's top left corner: full red,
    // full alpha.
    const uint8_t* p = &image->pixels[(trimmed.y * image->width + trimmed.x) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);
    // A name stays taken even after build().
    EXPECT_THROW(builder.add("dot", dot), std::logic_error);
}

