#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game_management/game/m/RoundComponents.h"
#include "game_view/field/FieldEventData.h"

namespace game {

class IEndGameCoinsAnimationData;

// "GameOverlayEvent_SHOW_TITLE_TEXT": the field's title record (text already
// localised, the sound played when the title starts, the callback when it has played).
using TitleTextPayload = TitleTextData;

// "GameOverlayEvent_SHOW_END_GAME_COINS": the coins record, filled by the HUD.
struct EndGameCoinsPayload {
    std::shared_ptr<IEndGameCoinsAnimationData> animationData;
};

// "GameOverlayEvent_WON_ADS_CLICK": the victory sequence's ads button; the
// callback takes the ad's answer (watched to the end, and the coins it gave).
struct WonAdsClickPayload {
    std::function<void(bool shown, int32_t coins)> callback;
};

// "GameFacadeNotifications_GAME_WON_BONUS_COINS_CLICK": what the win-bonus ads
// controller needs to show its rewarded video and answer.
struct GameWonBonusCoinsClick {
    GameFinishInfo gameFinish;
    std::function<void(bool shown, int32_t coins)> callback;
};

}  // namespace game
