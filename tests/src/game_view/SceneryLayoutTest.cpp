/*
 * Checks the geometry of the scenery: how content of 870 by 670 units covers a screen area, where
 * the parallax moves it and which points a shake visits. The tests pass numbers in and compare the
 * results, with no view or clock involved. The shake takes its random draws from a function the
 * test hands over, so its steps can be predicted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_view/background/SceneryLayout.h"

using namespace game;

TEST(SceneryLayout, CoverScalingCentresAnAreaNeverSmallerThanTheContentWithItsMargin) {
    struct Case {
        double w, h;
        bool parallax;
        double scale, x, y;
    };
    // The larger ratio wins. For 870x670 with 55 a side they are 980/870 = 1.126 and 780/670 =
    // 1.164, so x is (870 - 870 * 1.164) / 2 = -71.418.
    const std::vector<Case> cases = {
        {870, 670, true, 780.0 / 670, -71.418, -55},
        {870, 670, false, 1, 0, 0},
        {1191.1, 670, true, 1301.1 / 870, -55, -166.0},
        {1191.1, 670, false, 1191.1 / 870, 0, -123.64},
    };
    for (const auto& c : cases) {
        const auto cover = SceneryLayout::cover(c.w, c.h, c.parallax);
        EXPECT_NEAR(cover.scale, c.scale, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(cover.x, c.x, 0.05) << c.w << "x" << c.h;
        EXPECT_NEAR(cover.y, c.y, 0.05) << c.w << "x" << c.h;
        const double m = c.parallax ? 55 : 0;
        EXPECT_GE(870 * cover.scale + 1e-9, c.w + 2 * m);
        EXPECT_GE(670 * cover.scale + 1e-9, c.h + 2 * m);
    }
}

TEST(SceneryLayout, ParallaxMovesAgainstTheCardsAndShakeStaysNearTheRest) {
    const SceneryLayout::Point base{-71.4, -55};
    const auto right = SceneryLayout::parallaxShift(base, 1, 0.5);
    EXPECT_DOUBLE_EQ(right.x, -71.4 - 55);
    EXPECT_DOUBLE_EQ(right.y, -55 + 27.5);
    EXPECT_DOUBLE_EQ(SceneryLayout::parallaxShift(base, 0, 0.5, true).y, -55 - 27.5);

    // Draws at the ends of [0, 1) reach the amplitude on either side.
    const std::vector<double> draws = {0, 0.999999, 0.5, 0.25};
    std::size_t i = 0;
    // A step draws x first, then y, as rest + 10 * (1 - 2 * draw): draw 0 gives 110 and draw 0.25
    // gives 205.
    const auto steps = SceneryLayout::shakeSteps({100, 200}, [&] { return draws[i++ % draws.size()]; });
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_DOUBLE_EQ(steps[0].x, 110);
    EXPECT_NEAR(steps[0].y, 190, 1e-4);
    EXPECT_DOUBLE_EQ(steps[1].x, 100);
    EXPECT_DOUBLE_EQ(steps[1].y, 105 + 100);
    for (const auto& s : steps) {
        EXPECT_LE(std::abs(s.x - 100), 10);
        EXPECT_LE(std::abs(s.y - 200), 10);
    }
    EXPECT_DOUBLE_EQ(steps.back().x, 100);
    EXPECT_DOUBLE_EQ(steps.back().y, 200);
    EXPECT_NEAR(SceneryLayout::shakeSeconds(), 0.66, 1e-12);
}
