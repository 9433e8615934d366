#include "game_view/totem/TotemGameFieldView.h"

#include <algorithm>

#include "game_management/module/totem/TotemEvents.h"
#include "game_view/ViewEnv.h"

namespace game::totem {

namespace {
// The design area of the field and where the totem stands in it.
constexpr double DESIGN_W = 870, DESIGN_H = 670;
constexpr double TOTEM_X = 535, TOTEM_Y = 209;
}  // namespace

TotemGameFieldView::TotemGameFieldView() {
    totem_ = std::make_shared<TotemGameFieldTotemView>();
    cards_ = std::make_shared<TotemGameFieldCardsView>();
    addChild(totem_);
    addChild(cards_);
    lockField(true);
}

void TotemGameFieldView::tell(const char* type) {
    runtime::Event e(type);
    dispatchEvent(e);
}

void TotemGameFieldView::prepare(std::shared_ptr<TotemGameData> data) {
    const double gw = ViewEnv::gameWidth(), gh = ViewEnv::gameHeight();
    // A window wider than the design shape is filled across its width, the field
    // cut at the top and bottom; a taller one (a portrait window) shows the
    // design area whole across its width, in a band down the middle, as the card
    // round does: filling its height there would run the outer cards and the
    // totem past both sides.
    const double s = gw / gh >= DESIGN_W / DESIGN_H ? std::max(gw / DESIGN_W, gh / DESIGN_H) : gw / DESIGN_W;
    setScale(float(s));
    const double x = (gw - DESIGN_W * s) / 2, y = (gh - DESIGN_H * s) / 2;
    setX(float(x));
    setY(float(y));
    // What of the design area the window shows, from its edges inwards (a band
    // in a tall window is shown whole: no part of it is cut).
    const double cutX = std::min(x, 0.0), cutY = std::min(y, 0.0);
    totem_->prepare(data);
    totem_->setX(float(TOTEM_X));
    totem_->setY(float(TOTEM_Y + 430));
    cards_->prepare();
    // The cards' rectangle: from the left margin to 50 past the totem's x (400
    // wide on screens wider than 16:9), filled keeping the aspect ratio.
    const double left = 225 / s - cutX / s, top = 100 / s - cutY / s;
    const double bottom = DESIGN_H - top;
    double right = TOTEM_X + 50;
    if (gw / gh > 1.7777777777777777) right = left + 400;
    const double rectW = std::max(1.0, right - left), rectH = std::max(1.0, bottom - top);
    const display::Rectangle b = cards_->getBounds(cards_.get());
    if (b.width <= 0 || b.height <= 0) return;
    double k = std::max(rectW / b.width, rectH / b.height);
    k = std::min(k, (DESIGN_H - 2 * cutY / s - 74) / b.height);
    cards_->setScale(float(k));
    cards_->setX(float(right - (b.x + b.width) * k));
    cards_->setY(float(top + (rectH - b.height * k) / 2 - b.y * k));
}

void TotemGameFieldView::showStartAnimation() {
    std::weak_ptr<bool> alive = alive_;
    cards_->showStartAnimation([this, alive] {
        if (!alive.lock()) return;
        totem_->showStartAnimation([this, alive] {
            if (alive.lock()) tell(StarlingTotemGameViewEvent::START_ANIMATION_FINISHED);
        });
    });
}

void TotemGameFieldView::openCard(int32_t cardId, const CardData& card, std::function<void()> end) {
    cards_->openCard(cardId, card, std::move(end));
}

void TotemGameFieldView::lockField(bool lock) {
    locked_ = lock;
    setTouchable(!lock);
}

void TotemGameFieldView::showWheelOfFortuneAnimation(const RewardData& totemReward) {
    std::weak_ptr<bool> alive = alive_;
    totem_->showWheelOfFortuneAnimation(totemReward, [this, alive] {
        if (!alive.lock()) return;
        lockField(false);
        tell(StarlingTotemGameViewEvent::WHEEL_OF_FORTUNE_ANIMATION_FINISHED);
    });
}

void TotemGameFieldView::showLooseAnimation(std::function<void()> callback) {
    std::weak_ptr<bool> alive = alive_;
    cards_->showLooseAnimation([this, alive, callback] {
        if (!alive.lock()) return;
        totem_->showLooseAnimation([this, alive, callback] {
            if (!alive.lock()) return;
            tell(StarlingTotemGameViewEvent::LOOSE_ANIMATION_FINISHED);
            if (alive.lock() && callback) callback();
        });
    });
}

void TotemGameFieldView::destroy() {
    alive_.reset();
    if (cards_) cards_->destroy();
    if (totem_) totem_->destroy();
    DestroyableSprite::destroy();
}

}  // namespace game::totem
