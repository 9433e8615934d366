/*
 * Adds the lives plate to the common view, as a button around the clip's "lives" part. The count
 * and the seconds come in through setters, and a press goes out through the handler set later.
 * When the art has no such part the button stays null, and the methods skip the plate.
 */
#include "graphics/hud/LivesCommonHUDView.h"

#include "core/localization/Localization.h"
#include "core/time/TimeUtils.h"
#include "graphics/hud/HUDClips.h"
#include "graphics/tooltip/TooltipOverlay.h"

namespace game {

LivesCommonHUDView::LivesCommonHUDView(Callbacks callbacks, Options options, std::function<uint32_t()> maxLives)
    : CommonHUDView(std::move(callbacks), options), maxLives_(std::move(maxLives)) {
    auto lives = hudclips::clip(clip_.get(), "lives");
    if (lives) {
        // Under the other parts, so the coins plate and the menu stand over it.
        clip_->setChildIndex(lives.get(), 0);
        btnMoreLives_ = std::make_shared<GameButton>(lives);
        btnMoreLives_->setSelectHandler([this] {
            // The handler is looked up at the press, so it can be set after construction.
            if (onMoreLivesClicked_) onMoreLivesClicked_();
        });
        resize_->addItemAlign(lives, ResizeComponent::LEFT);
        resize_->addItemAlign(lives, ResizeComponent::TOP);
        TooltipOverlay::registerTooltip(lives.get(), loc("tooltip_hud_more_lives"));
    }
    // The one art holds both games' parts; a lives game shows no free-coins buttons.
    for (const char* other : {"btn_extra_coins", "btn_extra_coins_idle", "free_coins_timer"})
        hudclips::setVisible(clip_.get(), other, false);
    writeTimer();
    setLives(0);
    setLivesTimer(0);
}

anim::MovieClip* LivesCommonHUDView::livesContent() const {
    // Null without the plate or when its content is no clip; the `hudclips` helpers accept a null
    // parent, so callers pass it on unchecked.
    return btnMoreLives_ ? dynamic_cast<anim::MovieClip*>(btnMoreLives_->content()) : nullptr;
}

void LivesCommonHUDView::setLives(uint32_t lives) {
    anim::MovieClip* content = livesContent();
    if (anim::ClipTextField* count = hudclips::text(content, "count")) count->setText(std::to_string(lives));
    // The limit is asked for on each call, and is 5 when no function was given. With a limit of 5,
    // 4 lives enable the button and show the plus sign, while 5 lives turn both off.
    const bool notFull = lives != (maxLives_ ? maxLives_() : 5);
    if (btnMoreLives_) btnMoreLives_->setEnabled(notFull);
    hudclips::setVisible(content, "addedIcon", notFull);
}

void LivesCommonHUDView::setLivesTimer(int64_t seconds) {
    livesTimer_ = seconds;
    writeTimer();
}

std::string LivesCommonHUDView::timerText() const {
    return livesTimer_ >= 0 ? TimeUtils::getShortStringFromSeconds(static_cast<uint32_t>(livesTimer_)) : loc("lives_full");
}

void LivesCommonHUDView::writeTimer() {
    if (anim::ClipTextField* timer = hudclips::text(livesContent(), "timer")) timer->setText(timerText());
}

void LivesCommonHUDView::localizationUpdate() {
    CommonHUDView::localizationUpdate();
    // The timer's text is built from localized strings, so it is written again from the stored
    // seconds.
    writeTimer();
}

void LivesCommonHUDView::setMoreLiveButtonVisible(bool value) {
    // While the exit button is available the plate stays hidden, even when `value` is true.
    if (btnMoreLives_) btnMoreLives_->setVisible(value && !liveButtonWasHided_);
}

void LivesCommonHUDView::setExitButtonAvailable(bool available) {
    CommonHUDView::setExitButtonAvailable(available);
    if (btnMoreLives_) btnMoreLives_->setVisible(!available);
    liveButtonWasHided_ = available;
}

void LivesCommonHUDView::destroy() {
    if (btnMoreLives_) {
        // The tooltip is keyed by the button's target, so it is removed before the button is
        // destroyed.
        TooltipOverlay::unregisterTooltip(btnMoreLives_->target().get());
        btnMoreLives_->destroy();
    }
    CommonHUDView::destroy();
}

}  // namespace game
