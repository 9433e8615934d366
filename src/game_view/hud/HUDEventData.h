#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_view/field/ViewComponentData.h"

namespace game {

// The payload of "GameHUDEventSTREAK_METER_CARD_ANIMATION": a played card's
// particle flies from `card` to the streak meter's bar (`checkpoint`); the
// meter steps on when `callback` is called.
struct StreakMeterCardAnimationData {
    ViewComponentData card;
    ViewComponentData checkpoint;
    uint32_t step = 0;
    std::function<void()> callback;
};

// The payload of "GameHUDEventSHOW_STREAK_BONUS": the bonus leaves the streak
// meter at `from`; the flight fades the meter through `smAlphaSetter`.
struct StreakBonusData {
    GameBonusPtr bonus;
    ViewComponentData from;
    int animation = 1;
    std::function<void(double)> smAlphaSetter;
    bool withoutShadow = true;
};

// The payload of the wild-card and undo lessons: the overlay pauses the round,
// shows the lesson pointing at `target` and calls `callback` when it closes.
struct HudLessonData {
    ViewComponentData target;
    bool couldSkip = false;
    std::function<void()> callback;
};

// The payload of "GameOverlayEvent_SHOW_STREAK_LEARNING": the overlay lifts the
// streak meter above its shadow and gives it back.
struct StreakLessonData {
    std::function<ViewComponentData(display::DisplayObjectContainer&)> moveStreakMeterTo;
    std::function<void()> moveStreakMeterBack;
};

}  // namespace game
