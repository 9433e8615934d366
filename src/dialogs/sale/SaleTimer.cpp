/*
 * Shows a sale's kind and remaining time on a button clip and posts CLICKED when it is pressed. A
 * timer made with a clip starts hidden and stays in a shared list of raw pointers until destroy.
 * The time text and a wish to play the appear animation are kept as state, so they survive frame
 * changes and hiding.
 */
#include "dialogs/sale/SaleTimer.h"

#include <algorithm>

#include "anim/ClipParts.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

std::vector<SaleTimer*>& SaleTimer::list() {
    static std::vector<SaleTimer*> timers;
    return timers;
}

// Kinds without a frame of their own, such as the flash and usual sales, share frame 1.
int SaleTimer::frameOf(const std::string& saleType) {
    if (saleType == SaleType::STARTER_PACK) return 2;
    if (saleType == SaleType::LUCKY_CARD) return 3;
    if (saleType == SaleType::NON_PAYING_SALE) return 4;
    return 1;
}

SaleTimer::SaleTimer(std::shared_ptr<anim::MovieClip> clip) : clip_(std::move(clip)) {
    if (!clip_) return;
    clip_->stop(true);
    if (auto btn = std::dynamic_pointer_cast<anim::MovieClip>(clip_->part("btn") ? clip_->part("btn")->sharedSelf() : nullptr)) {
        button_ = std::make_shared<GameButton>(btn);
        button_->setSelectHandler([] { NotificationCenter::post(CLICKED); });
        if (auto* area = clip_->part("hitArea")) {
            button_->setHitArea(area->sharedSelf());
            btn->setTouchable(false);
        }
    }
    if (anim::MovieClip* c = content()) c->stop(true);
    hide();
    list().push_back(this);
    listed_ = true;
}

SaleTimer::~SaleTimer() { destroy(); }

anim::MovieClip* SaleTimer::content() const {
    anim::MovieClip* btn = clip_ ? clip_->clip("btn") : nullptr;
    return btn ? btn->clip("content") : nullptr;
}

void SaleTimer::show() {
    if (!clip_) return;
    const bool wasHidden = !clip_->visible();
    clip_->setVisible(true);
    // An appear asked for while hidden plays now: until it has played, the
    // clip rests on its first frame, where the button is drawn at no size.
    if (wasHidden && appearWanted_) playAppear();
}

void SaleTimer::hide() {
    if (clip_) clip_->setVisible(false);
}

void SaleTimer::updateTime(const std::string& text) {
    // Kept even when no field is found, because setSaleType writes it into the field of the frame
    // it switches to.
    timeText_ = text;
    if (anim::MovieClip* c = content())
        if (auto* field = c->textField("timer")) field->setText(text);
}

void SaleTimer::setSaleType(const std::string& type) {
    if (type == saleType_) return;
    saleType_ = type;
    if (anim::MovieClip* c = content()) {
        // Clamped to the clip's frames: a lucky card wants frame 3, but a clip of two frames stops
        // at 2.
        c->gotoAndStop(std::min(frameOf(type), std::max(1, c->totalFrames())));
        // The frame's own text field shows the time kept.
        if (auto* field = c->textField("timer")) field->setText(timeText_);
    }
}

void SaleTimer::playAppear() {
    if (!clip_) return;
    // While hidden, this only notes the wish and returns; show() makes the clip visible and calls
    // again, which clears the wish and plays.
    appearWanted_ = !clip_->visible();
    if (appearWanted_) return;
    clip_->gotoAndStop(1);
    if (player_) player_->destroy();
    player_ = GAFMCUtils::create(clip_);
    player_->setAutoDestroy(false);
    player_->playOnce();
}

void SaleTimer::destroy() {
    // The flag and the resets let the destructor follow an explicit destroy() without repeating
    // the work.
    if (listed_) {
        auto& timers = list();
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        listed_ = false;
    }
    if (player_) player_->destroy();
    player_.reset();
    if (button_) button_->destroy();
    button_.reset();
}

}  // namespace game
