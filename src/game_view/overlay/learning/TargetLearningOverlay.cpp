/*
 * Runs a lesson flight in two halves. The first places the overlay, builds the card and the item
 * and starts the flight in, whose end shows the card; confirm or skip then starts the flight home,
 * whose end hands control back to the caller. Both halves share the start place and scale read at
 * the beginning, and a life token that their late callbacks test before they touch the overlay.
 */
#include "game_view/overlay/learning/TargetLearningOverlay.h"

#include <cmath>

#include "display/Mesh.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/learning/LearningMessageOverlay.h"
#include "screen/layers/DisplayContent.h"

namespace game {

namespace {
constexpr double kTurn = 6.283185307179586;
}

TargetLearningOverlay::TargetLearningOverlay() = default;

TargetLearningOverlay::~TargetLearningOverlay() { alive_.reset(); }

std::shared_ptr<display::DisplayObject> TargetLearningOverlay::createItem() {
    return std::make_shared<display::Quad>(50, 50, 0xFFFFFF);
}

std::vector<DisplayNode> TargetLearningOverlay::contentList() { return {starlingNode(sharedSelf())}; }

void TargetLearningOverlay::show(std::function<void()> callback) {
    if (destroyInvoked()) return;
    // The cast drops the fraction, so a width of 1025 puts the centre at 512.
    setX(float(int(ViewEnv::gameWidth() / 2)));
    setY(float(int(ViewEnv::gameHeight() / 2)));
    onHidden_ = std::move(callback);
    confirmed_ = false;
    card_ = std::make_shared<LearningMessageOverlay>(skippable(), [this](const std::string& key) { return loc(key); });
    std::weak_ptr<bool> alive = alive_;
    // Both events lead here, and flyBack lets only the first through.
    auto leave = [this, alive](runtime::Event&) {
        if (alive.lock()) flyBack();
    };
    card_->addEventListener(LearningMessageOverlay::EVENT_CONFIRM, leave);
    card_->addEventListener(LearningMessageOverlay::EVENT_SKIP, leave);
    if (!cardVisibleDuringFlight()) card_->setVisible(false);
    addChild(card_);
    item_ = createItem();
    // Asked after the overlay has its position, because a subclass may convert from stage space
    // with globalToLocal.
    startPlace_ = startPos();
    startScaleValue_ = startScale();
    // It leaves from whole pixels; it comes back to the exact point.
    item_->setX(float(std::trunc(startPlace_.x)));
    item_->setY(float(std::trunc(startPlace_.y)));
    item_->setScaleX(float(startScaleValue_));
    item_->setScaleY(float(startScaleValue_));
    item_->setRotation(0);
    addChild(item_);
    card_->setContent(title(), text());
    Motion(item_, ANIMATION_DURATION)
        .x(0)
        .y(ITEM_SHOWN_Y)
        .scale(shownScale())
        .rotation(rotation() - kTurn)
        .onComplete([this, alive] {
            if (!alive.lock() || !card_) return;
            card_->setVisible(true);
            card_->show();
        });
}

void TargetLearningOverlay::flyBack() {
    if (confirmed_ || !item_) return;
    confirmed_ = true;
    std::weak_ptr<bool> alive = alive_;
    // The same target as on the way in: the item turns only on its way there.
    Motion(item_, ANIMATION_DURATION)
        .x(startPlace_.x)
        .y(startPlace_.y)
        .scale(startScaleValue_)
        .rotation(rotation() - kTurn)
        .onComplete([this, alive] {
            if (!alive.lock()) return;
            // Moved to a local first, so the callback may destroy this overlay or set a new one
            // without destroying the function that is running.
            auto done = std::move(onHidden_);
            onHidden_ = nullptr;
            if (done) done();
        });
    card_->hide();
}

void TargetLearningOverlay::destroy() {
    if (destroyInvoked()) return;
    // Dropping the token turns callbacks still pending into no-ops, and clearing onHidden_ below
    // means a destroyed lesson does not report its end.
    alive_.reset();
    if (item_) killTweensOf(item_.get());
    if (card_) card_->destroy();
    onHidden_ = nullptr;
    DestroyableSprite::destroy();
}

}  // namespace game
