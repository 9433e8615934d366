#pragma once

#include <cstdint>
#include <functional>

#include "game_management/game/model/RoundComponents.h"

namespace game {

// "GameFacadeNotifications_GAME_WON_BONUS_COINS_CLICK": what the win-bonus ads
// controller needs to show its rewarded video and answer (watched to the end,
// and the bonus coins it gave).
struct GameWonBonusCoinsClick {
    GameFinishInfo gameFinish;
    std::function<void(bool shown, int32_t coins)> callback;
};

}  // namespace game
