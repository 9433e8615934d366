#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_management/game/model/RoundComponents.h"
#include "game_management/module/outside/WinBonusCoinsClick.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/overlay/GameBonusAnimator.h"

// The payloads of the round's bus that the HUD and the field send to the
// overlay, one definition each; their keys are in RoundEvents.h.

namespace game {

class IEndGameCoinsAnimationData;

// "GameOverlayEvent_SHOW_TITLE_TEXT": the field's title record (text already
// localised, the sound played when the title starts, the callback when it has played).
using TitleTextPayload = TitleTextData;

// "GameOverlayEvent_SHOW_WILD_CARD_LEARNING", "GameOverlayEvent_SHOW_UNDO_LEARNING":
// the HUD's button the lesson starts from; the callback when it has ended.
struct TargetLearningPayload {
    ViewComponentData target;
    bool couldSkip = false;
    std::function<void()> callback;
};

// "GameOverlayEvent_SHOW_STREAK_LEARNING": the HUD's streak meter, lent to the
// lesson (moved into its container, answering its snapshot) and given back.
struct StreakLearningPayload {
    std::function<ViewComponentData(display::DisplayObjectContainer&)> moveStreakMeterTo;
    std::function<void()> moveStreakMeterBack;
};

// "GameOverlayEvent_SHOW_PLAY_ON_BONUS" carries the no-turns dialog's answer,
// PlayOnBonuses (dialogs/no_turns/PlayOnBonuses.h).

// "GameHUDEventSTREAK_METER_CARD_ANIMATION": a played card's trail from `card`
// to the streak meter's bar (`checkpoint`); the meter steps on to `step` when
// the callback is called, as the trail arrives.
struct StreakCardAnimationPayload {
    ViewComponentData checkpoint;
    ViewComponentData card;
    uint32_t step = 0;
    std::function<void()> callback;
};

// "GameHUDEventSHOW_STREAK_BONUS": a bonus won at the streak meter, shown at
// its card emitter (`from`), with how it is to be shown (the meter's own
// animation, its alpha setter to fade it, no shade).
struct StreakBonusPayload {
    GameBonusPtr bonus;
    ViewComponentData from;
    GameBonusExtras additionalData;
};

// "GameOverlayEvent_SHOW_END_GAME_COINS": the coins record, filled by the HUD.
struct EndGameCoinsPayload {
    std::shared_ptr<IEndGameCoinsAnimationData> animationData;
};

// "GameOverlayEvent_WON_ADS_CLICK": the victory sequence's ads button; the
// callback takes the ad's answer (watched to the end, and the coins it gave).
struct WonAdsClickPayload {
    std::function<void(bool shown, int32_t coins)> callback;
};

}  // namespace game
