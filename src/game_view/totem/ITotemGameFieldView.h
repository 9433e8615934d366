#pragma once

#include <functional>
#include <memory>

#include "game_management/module/totem/TotemGameData.h"
#include "mvc/IView.h"
#include "runtime/EventDispatcher.h"

namespace game::totem {

// The totem field as its mediator drives it: the eleven face-down cards beside
// the totem. It tells its mediator through its `events()` dispatcher:
// "StarlingTotemGameViewEvent_START_ANIMATION_FINISHED",
// "StarlingTotemCardClickedEventCARD_CLICKED" (data: the slot, int32_t),
// "StarlingTotemGameViewEvent_WHEEL_OF_FORTUNE_ANIMATION_FINISHED" and
// "StarlingTotemGameViewEvent_LOOSE_ANIMATION_FINISHED".
class ITotemGameFieldView : public mvc::IView {
public:
    virtual void prepare(std::shared_ptr<TotemGameData> data) = 0;
    // The deal, then the totem's growth.
    virtual void showStartAnimation() = 0;
    // Turns the card of the slot over with that face; `end` runs when its face has played.
    virtual void openCard(int32_t cardId, const CardData& card, std::function<void()> end) = 0;
    virtual void lockField(bool lock) = 0;
    // The prize wheel, stopping on the reward of the Totem card just opened;
    // unlocks the field at its end.
    virtual void showWheelOfFortuneAnimation(const RewardData& totemReward) = 0;
    // The cards fall and the totem crumbles; `callback` after the finished event.
    virtual void showLooseAnimation(std::function<void()> callback) = 0;
    virtual runtime::EventDispatcher& events() = 0;
};

}  // namespace game::totem
