#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_view/field/cards/CardSprite.h"

namespace game {

// The key card's flight: taken off the pile, it flies straight through every
// locked card still uncovered on the field, breaking each lock as it passes,
// spins all the way and leaves the screen upwards. Points are in the field
// view's space (this view lies at the origin of the card motion view). At
// every stop it dispatches a bubbling "GameViewEvent_KEY_HURRICANE_STEP".
class KeyCardAnimationView : public DestroyableSprite {
public:
    // Seconds per pixel of every leg (1250 px a second), not scaled by any tempo.
    static constexpr double SPEED = 0.0008;
    static constexpr double SPIN_TIME = 0.25;
    static constexpr double SPIN_STEP_DEG = 179;

    KeyCardAnimationView();

    // Shows the key card at the stage point and starts an empty list of stops.
    void prepare(const CardSpritePtr& card, display::Point stagePosition);
    // True once a stop has been added after `prepare`.
    bool isPrepared() const { return prepared_ && !path_.empty(); }
    // One stop: the locked card's sprite, its point, and what to run when the key passes it.
    void addLockedCard(const CardSpritePtr& target, display::Point position, std::function<void()> callback);
    // Starts the flight; answers its whole time in seconds.
    double playAnimation();
    const std::shared_ptr<display::Sprite>& flyContainer() const { return flyContainer_; }
    const CardSpritePtr& keyCard() const { return keyCard_; }
    void destroy() override;

private:
    void finishAnimation();
    void reachStop(std::size_t index);

    CardSpritePtr keyCard_;
    std::shared_ptr<display::Sprite> flyContainer_;
    std::vector<CardSpritePtr> targets_;
    std::vector<display::Point> path_;
    std::vector<std::function<void()>> callbacks_;
    bool prepared_ = false;
    // Bumped when a flight ends, so the timed steps of an earlier flight do nothing.
    uint64_t flight_ = 0;
};

}  // namespace game
