/*
 * Moves a strip by tweening one number, the scroll position, and placing the slots again from it
 * at each step. Slots come in through addItem and join, and start begins the tween, whose steps
 * call update. That asks the subclass's positionItem where each slot stands and then keeps the
 * position as the previous one. The end points must be set before start, which reads them once for
 * the tween.
 */
#include "game_view/totem/FortuneManager.h"

#include <cmath>

#include "game_view/ViewEnv.h"
#include "screen/stage3d/SMovieClip.h"

namespace game::totem {

double truncatedMod(double a, double m) { return std::fmod(a, m); }

FortuneManagerItem::FortuneManagerItem(const std::string& clipName) {
    item_ = SMovieClip::create(clipName, false);
    if (item_) addChild(item_);
}

FortuneManager::FortuneManager(display::DisplayObjectContainer& view, Shape shape)
    : LIMIT_MAX(shape.limitMax), STEP(shape.step), ITEM_MAX_WIDTH(shape.itemMaxWidth) {
    container_ = std::make_shared<display::Sprite>();
    container_->setX(float(shape.containerX));
    view.addChild(container_);
}

// The tween's callbacks hold a plain this, so the tween must be gone before the object is.
FortuneManager::~FortuneManager() { ViewEnv::tweens().killTweensOf(static_cast<tween::TargetKey>(&x_)); }

void FortuneManager::addItem(std::shared_ptr<FortuneManagerItem> item, std::size_t index, double offset) {
    if (!item) return;
    const float width = item->width();
    if (width > float(ITEM_MAX_WIDTH)) item->setScale(float(ITEM_MAX_WIDTH) / width);
    item->setOffset(double(STEP + ITEM_MAX_WIDTH) * double(index) + offset);
    join(std::move(item));
}

void FortuneManager::join(std::shared_ptr<FortuneManagerItem> item) {
    items_.push_back(item);
    container_->addChild(item);
    positionItem(*item);
}

void FortuneManager::start() {
    started_ = true;
    x_ = from_;
    lastX_ = 0;
    ViewEnv::tweens()
        .to(static_cast<tween::TargetKey>(&x_), TIME)
        .prop("x", x_, double(to_))
        .onUpdate([this] { update(); })
        .onComplete([this] { update(); });
}

void FortuneManager::update() {
    if (!started_) return;
    for (const auto& item : items_) positionItem(*item);
    // Stored after the loop, so that positionItem can still compare the previous position with the
    // new one.
    lastX_ = x_;
    if (x_ == double(to_)) {
        // Cleared before the callback, so a further update at the end point returns early and the
        // finish is reported once.
        started_ = false;
        if (finish_) {
            // Runs a copy, because the callback may call destroy, which empties finish_ during the
            // call.
            std::function<void()> finish = finish_;
            finish();
        }
    }
}

void FortuneManager::destroy() {
    started_ = false;
    ViewEnv::tweens().killTweensOf(static_cast<tween::TargetKey>(&x_));
    items_.clear();
    finish_ = nullptr;
    if (container_) container_->removeFromParent(true);
}

}  // namespace game::totem
