/*
 * Checks the pie-shaped fill first as a mesh and then as pixels. A percentage becomes an angle
 * swept clockwise from the bottom middle, and the fill rebuilds a list of triangles around one
 * centre vertex to cover it. The tests read the outer edges of those triangles back through
 * edges(). The last test draws on a real context and is skipped where none can be made.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "display/DisplayHost.h"
#include "display/Texture.h"
#include "runtime/Clock.h"
#include "graphics/starling/PieFillQuad.h"

namespace {

constexpr double PI = 3.141592653589793;

struct Corner {
    float x, y;
};

// The outer edge (second and third vertex) of each triangle, as the mesh holds them.
std::vector<std::pair<Corner, Corner>> edges(const game::PieFillQuad& fill) {
    std::vector<std::pair<Corner, Corner>> out;
    const auto& v = fill.vertices();
    const auto& idx = fill.indices();
    // Three indices make one triangle. Adding to i, rather than subtracting from the unsigned
    // size, keeps the test from wrapping when the list is empty.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        out.push_back({{v[idx[i + 1]].x, v[idx[i + 1]].y}, {v[idx[i + 2]].x, v[idx[i + 2]].y}});
    return out;
}

}  // namespace

// The points lie on a square reaching from -1 to 1, not on a circle, so one coordinate is 1 or -1
// in each case: PI / 4 gives the corner (1, 1) and PI / 8 gives (1, 0.414). As y grows downwards,
// PI / 2 is the bottom.
TEST(PieFill, NormalizedPointsTurnClockwiseOnTheScreen) {
    struct Case {
        double angle;
        float x, y;
    } cases[] = {{0, 1, 0},          {PI / 2, 0, 1},     {PI, -1, 0},     {3 * PI / 2, 0, -1},
                 {PI / 4, 1, 1},     {-PI / 2, 0, -1},   {2 * PI, 1, 0},  {PI / 8, 1, float(std::tan(PI / 8))},
                 {7 * PI / 4, 1, -1}};
    for (const Case& c : cases) {
        const display::Point p = game::PieFillQuad::normalizedPoint(c.angle);
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.angle;
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.angle;
    }
}

TEST(PieFill, QuarterFromTheBottomMiddleRoundToTheLeftMiddle) {
    game::PieFillQuad fill(100, 50);
    fill.setPercentage(0.25);
    // One centre vertex and two for each segment: 1 + 2 * 2 = 5. The quarter needs two segments
    // because the corner lies halfway along it, and a single triangle would cut that corner off.
    ASSERT_EQ(fill.vertices().size(), 5u);
    auto e = edges(fill);
    ASSERT_EQ(e.size(), 2u);
    // First segment: from the bottom middle to the bottom-left corner.
    EXPECT_NEAR(e[0].second.x, 50, 1e-4);
    EXPECT_NEAR(e[0].second.y, 50, 1e-4);
    EXPECT_NEAR(e[0].first.x, 0, 1e-4);
    EXPECT_NEAR(e[0].first.y, 50, 1e-4);
    // Second: from that corner up to the left middle.
    EXPECT_NEAR(e[1].first.x, 0, 1e-4);
    EXPECT_NEAR(e[1].first.y, 25, 1e-4);
    // Centre vertex with the texture's middle.
    EXPECT_FLOAT_EQ(fill.vertices()[0].x, 50);
    EXPECT_FLOAT_EQ(fill.vertices()[0].y, 25);
    EXPECT_FLOAT_EQ(fill.vertices()[0].u, 0.5f);
    // Boundary texture coordinates follow the positions.
    EXPECT_NEAR(fill.vertices()[1].u, 0, 1e-5);
    EXPECT_NEAR(fill.vertices()[1].v, 1, 1e-5);
}

TEST(PieFill, PercentagesAreClampedAndTheMeshFollowsTheAngle) {
    game::PieFillQuad fill(100, 50);
    fill.setPercentage(0.1);
    auto e = edges(fill);
    ASSERT_EQ(e.size(), 1u);
    // A tenth of the turn is 0.2 * PI past the start at PI / 2. That is less than the PI / 4 to
    // the first corner, so one segment is enough.
    const display::Point end = fill.pointOnBounds(PI / 2 + 0.2 * PI);
    EXPECT_NEAR(e[0].first.x, end.x, 1e-4);
    EXPECT_NEAR(e[0].first.y, end.y, 1e-4);
    EXPECT_NEAR(e[0].second.x, 50, 1e-4);

    fill.setPercentage(1.5);
    EXPECT_DOUBLE_EQ(fill.percentage(), 1);
    // The full turn has eight segments of PI / 4. Neighbours do not share vertices, so there are 1
    // + 2 * 8 = 17.
    EXPECT_EQ(edges(fill).size(), 8u);
    EXPECT_EQ(fill.vertices().size(), 17u);

    fill.setPercentage(-3);
    EXPECT_DOUBLE_EQ(fill.percentage(), 0);
    fill.setPercentage(0.5);
    // Setting the angle directly must rebuild the mesh too: the half filled before shrinks to the
    // lone centre vertex without triangles.
    fill.setAngle(0);
    EXPECT_EQ(fill.vertices().size(), 1u);
    EXPECT_TRUE(fill.indices().empty());
}

TEST(PieFill, ImageTakesItsTexturesSize) {
    game::PieFillImage fill(display::Texture::fromColor(40, 20, 0xFFFF0000));
    EXPECT_FLOAT_EQ(fill.rect().width, 40);
    EXPECT_FLOAT_EQ(fill.rect().height, 20);
    EXPECT_NE(fill.texture(), nullptr);
    // The full turn touches all four sides, so the bounds equal the texture's size.
    fill.setPercentage(1);
    const display::Rectangle b = fill.getBounds(&fill);
    EXPECT_NEAR(b.width, 40, 1e-4);
    EXPECT_NEAR(b.height, 20, 1e-4);
}

namespace {

// The host stays null where no context can be made; the test checks this before using it.
struct HostGuard {
    std::unique_ptr<display::DisplayHost> host;
    runtime::ManualClock clock;
    HostGuard() {
        display::DisplayHostOptions options;
        options.window.width = 64;
        options.window.height = 64;
        // One window unit is then one pixel, so stage coordinates can be used to read the
        // screenshot.
        options.window.highDpi = false;
        options.window.vsync = false;
        host = display::DisplayHost::create(options, clock);
    }
};

}  // namespace

TEST(PieFill, DrawsTheSweptPartOnTheGpu) {
    HostGuard guard;
    if (!guard.host) GTEST_SKIP() << "no OpenGL ES context";
    auto fill = std::make_shared<game::PieFillImage>(display::Texture::fromColor(64, 64, 0xFFFF0000));
    guard.host->stage().addChild(fill);
    fill->setPercentage(0.25);  // from the bottom middle round to the left middle
    display::Bitmap shot = guard.host->screenshot();
    // The mask drops the alpha byte, leaving only the colour to compare.
    EXPECT_EQ(shot.getPixel(12, 52) & 0xFFFFFF, 0xFF0000u);  // bottom-left quarter
    EXPECT_EQ(shot.getPixel(52, 52) & 0xFFFFFF, 0u);         // bottom right: not yet
    EXPECT_EQ(shot.getPixel(12, 12) & 0xFFFFFF, 0u);         // top left: not yet
    fill->setPercentage(0.75);
    shot = guard.host->screenshot();
    EXPECT_EQ(shot.getPixel(12, 12) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.getPixel(52, 12) & 0xFFFFFF, 0xFF0000u);
    // The bottom-right quarter is the last one swept, so it is still empty at 0.75.
    EXPECT_EQ(shot.getPixel(52, 52) & 0xFFFFFF, 0u);
}
