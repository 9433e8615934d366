/*
 * Checks how a score turns into the length of the star bar, the filled stars and the grouped text.
 * The bar needs a successful init with three points and three star places; until then its offset
 * is 0.
 */
#include <gtest/gtest.h>

#include "game_view/hud/StarMeterProgress.h"

using namespace game;

TEST(StarMeterProgress, BarReachesEachStarWhenTheScoreReachesItsPoint) {
    StarMeterProgress p;
    EXPECT_EQ(p.offset(500), 0);  // before init only the number changes
    p.init({100, 500, 1000}, 400, {{120, 40}, {260, 40}, {390, 40}});
    // The bar skips 5 units on either side of a star. Score 101 lies past the star at 120, so it
    // gives 125 + (255 - 125) * 1 / 400 = 125.325, and 999 gives 265 + (385 - 265) * 499 / 500 =
    // 384.76.
    const std::vector<std::pair<uint32_t, double>> table = {{0, 0},     {50, 57.5},   {100, 115},  {101, 125.325},
                                                            {500, 255}, {999, 384.76}, {1000, 400}, {250000, 400}};
    for (const auto& [score, offset] : table) EXPECT_NEAR(p.offset(score), offset, 1e-9) << score;

    const std::vector<std::pair<uint32_t, std::vector<bool>>> stars = {
        {99, {false, false, false}}, {100, {true, false, false}}, {999, {true, true, false}}, {1000, {true, true, true}},
        {499, {true, false, false}}};  // an undo below a point empties that star again
    for (const auto& [score, filled] : stars) EXPECT_EQ(p.filled(score), filled) << score;

    StarMeterProgress bad;
    bad.init({100, 500}, 400, {{120, 40}});
    EXPECT_FALSE(bad.ready());
    EXPECT_EQ(bad.offset(300), 0);
}

TEST(StarMeterProgress, ScoreTextGroupsThreeDigits) {
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {123456, "123 456"}, {1234567, "1 234 567"}, {4294967295u, "4 294 967 295"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(StarMeterProgress::scoreText(score), text);
}
