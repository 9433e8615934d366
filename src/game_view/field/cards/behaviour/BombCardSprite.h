#pragma once

#include <functional>
#include <memory>

#include "game_view/field/cards/UsualCardSprite.h"
#include "runtime/Timers.h"

namespace game {

class BombCard;
class PieFillImage;

// The bomb card: a countdown pie that empties as its time runs out, refreshed
// every 100 ms from the first moment the card lies face up until the time is
// out, the card leaves the field or the sprite is destroyed.
class BombCardSprite : public UsualCardSprite {
public:
    explicit BombCardSprite(CardPtr card);
    ~BombCardSprite() override;
    void onRemoved() override;
    // The explosion of a bomb whose time ran out; `callback` at its end.
    void showTimerOut(std::function<void()> callback = {});
    void destroy() override;

    PieFillImage* timerView() const { return timerView_.get(); }
    bool timerRunning() const { return timerId_ != 0; }
    // One refresh, as the timer's tick does it.
    void tick();

protected:
    std::shared_ptr<display::Sprite> createFrontOverlay() override;
    void afterInit() override;
    void turn(bool up, bool firstTime = false) override;

private:
    void startTimer();
    void stopTimer();
    std::shared_ptr<BombCard> timerProvider_;
    std::shared_ptr<PieFillImage> timerView_;
    bool hasTimer_ = false;
    runtime::TimerId timerId_ = 0;
    runtime::Timers* timers_ = nullptr;
};

}  // namespace game
