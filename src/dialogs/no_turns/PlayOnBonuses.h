#pragma once

#include <utility>
#include <vector>

#include "display/Matrix.h"
#include "display/Rectangle.h"
#include "game_management/game/core/bonuses/GameBonus.h"

namespace game {

// Where a card slot of the no-turns dialog stood on the screen when play on was
// pressed: the place a bonus card starts its flight into the round from.
struct CardSlotSnapshot {
    display::Matrix globalMatrix;
    display::Rectangle globalBounds;
};

// The play-on answer of the no-turns dialog, carried by the round's
// "GameHUDEventPLAY_ON_CLICKED" and "GameOverlayEvent_SHOW_PLAY_ON_BONUS": each
// bonus card bought (at most two, never the extra cards) with its slot's place,
// in the dialog's order.
struct PlayOnBonuses {
    std::vector<std::pair<GameBonusPtr, CardSlotSnapshot>> cards;
};

}  // namespace game
