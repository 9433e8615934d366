/*
 * Flies a key card through a series of locked cards and then off the top of the game area,
 * spinning as it goes. `prepare` takes the card, `addLockedCard` queues the stops in order, and
 * `playAnimation` schedules the whole flight at once and returns its duration. Each arrival goes
 * through `reachStop`, and the exit leg ends in `finishAnimation`. A flight counter, raised
 * whenever a flight ends, makes callbacks left from an earlier one do nothing.
 */
#include "game_view/field/animations/KeyCardAnimationView.h"

#include <cmath>

#include "core/utils/Random.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/behaviour/IRemovableOverlay.h"

namespace game {

KeyCardAnimationView::KeyCardAnimationView() { setTouchable(false); }

void KeyCardAnimationView::prepare(const CardSpritePtr& card, display::Point stagePosition) {
    if (keyCard_ || flyContainer_) finishAnimation();
    keyCard_ = card;
    prepared_ = true;
    targets_.clear();
    path_.clear();
    callbacks_.clear();
    if (!keyCard_) return;
    // Motions still running on the card would otherwise go on changing it after it is placed here.
    killTweensOf(keyCard_.get());
    const display::Point p = globalToLocal(stagePosition);
    keyCard_->setX(p.x);
    keyCard_->setY(p.y);
    addChild(keyCard_);
}

// Targets, positions and callbacks share one index. The position is used as given, in this view's
// own space, unlike the stage position passed to `prepare`.
void KeyCardAnimationView::addLockedCard(const CardSpritePtr& target, display::Point position, std::function<void()> callback) {
    if (!prepared_) return;
    targets_.push_back(target);
    path_.push_back(position);
    callbacks_.push_back(std::move(callback));
}

double KeyCardAnimationView::playAnimation() {
    if (!isPrepared() || !keyCard_) return 0;
    const display::Point start(keyCard_->x(), keyCard_->y());
    flyContainer_ = std::make_shared<display::Sprite>();
    flyContainer_->setX(start.x);
    flyContainer_->setY(start.y);
    addChild(flyContainer_);
    // The container takes over the card's place and does the travelling, so the card sits at its
    // origin and only has to rotate.
    keyCard_->setX(0);
    keyCard_->setY(0);
    flyContainer_->addChild(keyCard_);

    // The way out: a random place across the width, one game height above the start.
    path_.push_back({float(ViewEnv::gameWidth() * Random::nextDouble()), float(start.y - ViewEnv::gameHeight())});

    const uint64_t flight = flight_;
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    double total = 0;
    display::Point from = start;
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const display::Point to = path_[i];
        // SPEED is time per unit of distance, so a leg of 3 across and 4 down lasts 5 * SPEED.
        // Each leg is delayed by the sum of those before it.
        const double leg = std::hypot(double(to.x) - from.x, double(to.y) - from.y) * SPEED;
        const bool exit = i + 1 == path_.size();
        Motion(flyContainer_, leg).x(to.x).y(to.y).ease(tween::Ease::linear()).delay(total).onComplete([this, self, flight, i, exit] {
            if (!self.lock() || flight != flight_) return;
            if (exit)
                finishAnimation();
            else
                reachStop(i);
        });
        if (exit) Motion(flyContainer_, leg).scaleX(1.1).scaleY(0.1);
        total += leg;
        from = to;
    }
    const double r0 = keyCard_->rotation();
    // Rounds up to cover the flight: a total of 2.5 spin times gives 3 steps. Steps outlasting the
    // exit are killed in `finishAnimation`.
    const int spins = int(total / SPIN_TIME + 1);
    for (int i = 0; i < spins; ++i)
        Motion(keyCard_, SPIN_TIME).rotation(r0 + SPIN_STEP_DEG * kDegToRad * (i + 1)).ease(tween::Ease::linear()).delay(SPIN_TIME * i);
    return total;
}

void KeyCardAnimationView::reachStop(std::size_t index) {
    if (index < targets_.size())
        if (auto* removable = dynamic_cast<IRemovableOverlay*>(targets_[index].get())) removable->removeOverlay();
    // A listener of the step event may end this flight or prepare another, which empties the
    // lists, so the counter is compared again before the callback is looked up.
    const uint64_t flight = flight_;
    StarlingGameViewEvent step(GameViewEvent::KEY_HURRICANE_STEP, true);
    dispatchEvent(step);
    if (flight != flight_ || index >= callbacks_.size()) return;
    // Called through a copy, because the callback may itself clear `callbacks_`.
    if (auto callback = callbacks_[index]) callback();
}

void KeyCardAnimationView::finishAnimation() {
    ++flight_;
    if (keyCard_) {
        killTweensOf(keyCard_.get());
        keyCard_->removeFromParent(true);
        keyCard_.reset();
    }
    if (flyContainer_) {
        killTweensOf(flyContainer_.get());
        flyContainer_->removeFromParent(true);
        flyContainer_.reset();
    }
    targets_.clear();
    path_.clear();
    callbacks_.clear();
    prepared_ = false;
}

void KeyCardAnimationView::destroy() {
    if (destroyInvoked()) return;
    finishAnimation();
    DestroyableSprite::destroy();
}

}  // namespace game
