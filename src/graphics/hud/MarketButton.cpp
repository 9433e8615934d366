/*
 * Plays a button's coin clip in a loop built from single passes: a pass has its own runner, whose
 * end callback drops it and calls cycle() again. A non-null updateAnimation_ means a pass is under
 * way, and a stop request lets that pass end without a successor.
 */
#include "graphics/hud/MarketButton.h"

#include "screen/stage3d/GAFMCUtils.h"
#include "graphics/hud/HUDClips.h"

namespace game {

MarketButton::MarketButton(std::shared_ptr<anim::MovieClip> target) : GameButton(std::move(target)) {
    auto* content = dynamic_cast<anim::MovieClip*>(this->content());
    coin_ = hudclips::clip(content, "coin_anim");
    if (coin_) {
        if (anim::MovieClip* inner = coin_->clip("coin")) inner->setLocalFiltersEnabled(true);
        coin_->stop(true);
    }
}

MarketButton::~MarketButton() { endRun(); }

void MarketButton::startUpdateAnimation() {
    // Cutting the last pass empties the runner field, so the check below lets a fresh cycle begin.
    if (updateAnimationFinishing_) endRun();
    if (updateAnimation_) return;
    updateAnimationFinishing_ = false;
    cycle();
}

void MarketButton::cycle() {
    if (!coin_) return;
    coin_->gotoAndStop(1);
    updateAnimation_ = GAFMCUtils::create(coin_);
    updateAnimation_->playOnce().then([this] {
        // The runner destroys itself after this call; the next pass gets a new one.
        updateAnimation_.reset();
        cycle();
    });
}

void MarketButton::stopUpdateAnimation() {
    if (!updateAnimation_) return;
    updateAnimation_->then([this] { updateAnimation_.reset(); updateAnimationFinishing_ = false; });
    updateAnimationFinishing_ = true;
}

void MarketButton::endRun() {
    // The field is emptied before destroy() runs, so the button no longer counts as running during
    // that call.
    if (auto run = std::move(updateAnimation_)) run->destroy();
    updateAnimationFinishing_ = false;
}

display::Point MarketButton::getGlobalPosition() const {
    if (!coin_ || !coin_->parent()) return GameButton::getGlobalPosition();
    // The clip's x and y are in its parent's coordinates, so the parent converts them.
    return coin_->parent()->localToGlobal(display::Point{coin_->x(), coin_->y()});
}

void MarketButton::destroy() {
    endRun();
    GameButton::destroy();
}

}  // namespace game
