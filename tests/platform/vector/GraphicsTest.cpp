/*
 * Checks vector drawing by geometry instead of pixels: shapes go into a Graphics, and its bounds,
 * triangle indices and hitTest() are compared with the outline asked for. One test runs closed
 * fills from a table; the other covers strokes, a fill still open and drawing with neither.
 */
#include <gtest/gtest.h>

#include "vector/Graphics.h"
#include "vector/Shape.h"

using namespace vector;

TEST(Graphics, ShapesTessellateToTheirOutline) {
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
        display::Rectangle bounds;
        std::vector<std::pair<Point, bool>> probes;
    } cases[] = {
        {"rect", [](Graphics& g) { g.drawRect(10, 10, 40, 20); }, {10, 10, 40, 20},
         {{{11, 11}, true}, {{49, 29}, true}, {{5, 15}, false}, {{30, 31}, false}}},
        {"circle", [](Graphics& g) { g.drawCircle(50, 50, 20); }, {30, 30, 40, 40},
         {{{50, 50}, true}, {{50, 31}, true}, {{33, 33}, false}}},
        {"round rect corners are cut", [](Graphics& g) { g.drawRoundRect(0, 0, 100, 50, 40); }, {0, 0, 100, 50},
         {{{50, 25}, true}, {{1, 1}, false}, {{99, 49}, false}, {{1, 25}, true}}},
        {"concave path", [](Graphics& g) {  // an L
             g.moveTo(0, 0);
             g.lineTo(30, 0);
             g.lineTo(30, 10);
             g.lineTo(10, 10);
             g.lineTo(10, 30);
             g.lineTo(0, 30);
         },
         {0, 0, 30, 30}, {{{5, 25}, true}, {{25, 5}, true}, {{25, 25}, false}}},
    };
    for (const Case& c : cases) {
        Graphics g;
        g.beginFill(0xFF0000);
        c.draw(g);
        g.endFill();
        const auto b = g.bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 0.5f) << c.name;
        EXPECT_NEAR(b.y, c.bounds.y, 0.5f) << c.name;
        EXPECT_NEAR(b.width, c.bounds.width, 0.5f) << c.name;
        EXPECT_NEAR(b.height, c.bounds.height, 0.5f) << c.name;
        // A test against the bounds alone would fail here: (33, 33) lies in the circle's box but
        // about 24 from its centre, past the radius of 20, and (25, 25) lies in the notch of the
        // L.
        for (const auto& [p, inside] : c.probes) EXPECT_EQ(g.hitTest(p.x, p.y), inside) << c.name << " " << p.x << "," << p.y;
        EXPECT_EQ(g.indices().size() % 3, 0u);
    }
}

TEST(Graphics, LinesStrokeAndFillsWaitForEndFill) {
    Graphics g;
    g.lineStyle(4, 0x00FF00);
    g.moveTo(0, 0);
    g.lineTo(100, 0);
    // A line of thickness 4 reaches 2 to either side of its path, so 1.5 is on it and 3 is off.
    EXPECT_TRUE(g.hitTest(50, 1.5f));
    EXPECT_FALSE(g.hitTest(50, 3));
    EXPECT_NEAR(g.bounds().height, 4, 1e-3);
    // An unfinished fill still shows.
    Graphics open;
    open.beginFill(0x0000FF);
    open.drawRect(0, 0, 10, 10);
    // Asked before any endFill(), so the query has to count the open fill too.
    EXPECT_TRUE(open.hitTest(5, 5));
    open.clear();
    // clear() has to drop the open fill as well.
    EXPECT_TRUE(open.empty());
    // Without a fill or a line, nothing is drawn.
    Graphics none;
    none.drawRect(0, 0, 10, 10);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Shape().contentBounds().width, 0);
}
