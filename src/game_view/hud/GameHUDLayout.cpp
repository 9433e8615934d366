/*
 * Works out HUD positions and the narrow-screen choice from plain numbers, keeping no state.
 */
#include "game_view/hud/GameHUDLayout.h"

#include <algorithm>
#include <cmath>

namespace game {

double GameHUDLayout::aspectRatio(double screenWidth, double screenHeight) {
    const double longSide = std::max(screenWidth, screenHeight), shortSide = std::min(screenWidth, screenHeight);
    if (shortSide <= 0) return 0;
    // 1920 by 1080 gives 1.8; 1024 by 768 gives 1.3.
    return std::round(longSide / shortSide * 10) / 10;
}

bool GameHUDLayout::uses43Frame(double screenWidth, double screenHeight) {
    const double screenScale = std::min(screenWidth, screenHeight) / ART_HEIGHT;
    if (screenScale <= 0) return false;  // no screen yet: the wide arrangement
    // 1024 by 768 has scale 0.71 and qualifies; 2048 by 1536 has the same ratio but scale 1.42, so
    // it does not.
    return screenScale <= 1 && aspectRatio(screenWidth, screenHeight) <= 1.5;
}

GameHUDLayout::Point GameHUDLayout::deckPilePoint(double gameWidth, double bandTop) {
    // Width 1921 gives 960 + 150 = 1110.
    return {std::trunc(gameWidth / 2) + DECK_X_FROM_CENTRE, bandTop + DECK_Y};
}

GameHUDLayout::Buttons GameHUDLayout::placeButtons(const Point& pile, double wildCardScale) {
    Buttons b;
    // With pile y 600 and scale 2 this is 576.
    b.wildCardY = pile.y + WILD_CARD_OFFSET_Y * wildCardScale;
    b.undo = {pile.x + UNDO_OFFSET_X, pile.y + UNDO_OFFSET_Y};
    b.helpY = pile.y + HELP_OFFSET_Y;
    return b;
}

}  // namespace game
