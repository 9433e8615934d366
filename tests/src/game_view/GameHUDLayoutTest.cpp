/*
 * Checks the layout arithmetic of the HUD on plain numbers, without building a view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game_view/hud/GameHUDLayout.h"

using namespace game;

TEST(GameHUDLayout, NarrowFrameOnlyForLowScreensOfRatioAtMostOneAndAHalf) {
    struct Case {
        double w, h;
        bool narrow;
    };
    // 960 x 640 is exactly 1.5 and still narrow, and turning the screen changes nothing. 2048 x
    // 1536 has the ratio of 1024 x 768 but is too large.
    const std::vector<Case> cases = {{1024, 768, true},  {768, 1024, true},   {960, 640, true},
                                     {2048, 1536, false}, {1280, 800, false}, {1920, 1080, false}};
    for (const auto& c : cases) EXPECT_EQ(GameHUDLayout::uses43Frame(c.w, c.h), c.narrow) << c.w << "x" << c.h;
    EXPECT_FALSE(GameHUDLayout::uses43Frame(0, 0));
}

TEST(GameHUDLayout, ButtonsStandBesideTheDeckPilePoint) {
    // Half the width, 595.55, is cut to 595 before 150 is added.
    const auto pile = GameHUDLayout::deckPilePoint(1191.1);
    EXPECT_DOUBLE_EQ(pile.x, 595 + 150);
    EXPECT_DOUBLE_EQ(pile.y, 600);
    const auto b = GameHUDLayout::placeButtons(pile);
    EXPECT_DOUBLE_EQ(b.wildCardY, 588);
    EXPECT_DOUBLE_EQ(b.undo.x, 915);
    EXPECT_DOUBLE_EQ(b.undo.y, 605);
    EXPECT_DOUBLE_EQ(b.helpY, 600 - 179.825);
    // The second argument scales the offset of 12: 600 - 12 x 0.5 = 594.
    EXPECT_DOUBLE_EQ(GameHUDLayout::placeButtons(pile, 0.5).wildCardY, 594);
}
