/*
 * Builds a card sprite from its kind's hooks and then switches between front and back as the card
 * turns. After the flip-over the back is no longer used for a face-down card; a filter on the
 * front marks it instead. Touches reach the sprite through handlers holding weak pointers, and a
 * click leaves it as an event. Hover, flip and shake work on the same child sprites, which destroy
 * releases after ending their tweens.
 */
#include "game_view/field/cards/CardSprite.h"

#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingUtil.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"

namespace game {

FlipOverFilter::FlipOverFilter() {
    adjustBrightness(-0.5f);
    adjustContrast(0.12f);
    adjustSaturation(0);
    adjustHue(0);
}

// A null card is replaced by a default one, so init can dereference card_ without a check.
CardSprite::CardSprite(CardPtr card) : card_(card ? std::move(card) : std::make_shared<Card>()) {}

CardSprite::~CardSprite() = default;

std::shared_ptr<display::Sprite> CardSprite::clip(const std::string& name) {
    auto made = std::make_shared<SMovieClip>(name);
    made->stop();
    return made;
}

// Must run after construction: it calls virtual hooks and shared_from_this, and neither works for
// a derived sprite inside this constructor.
void CardSprite::init() {
    const Card& card = *card_;
    id_ = card.id();
    flippedOver_ = false;

    front_ = createFrontSprite(card);
    LocalizationStarling::translateResources(front_.get());
    addChild(front_);

    if (auto overlay = createFrontOverlay()) {
        overlay->setTouchable(false);
        // The overlay is a child of the front, so it is hidden, scaled and darkened together with
        // it.
        front_->addChild(overlay);
        frontOverlay_ = std::move(overlay);
    }
    if (auto back = createBackSprite()) {
        back_ = std::move(back);
        addChild(back_);
    }
    highlightSprite_ = clip("CardGlowFilter");
    highlightSprite_->setTouchable(false);
    highlightSprite_->setVisible(false);
    addChild(highlightSprite_);

    setX(float(card.x()));
    setY(float(card.y()));
    setRotation(float(card.rotate() * kDegToRad));
    setUseHandCursor(true);

    // The first-time flag is needed because isUpTurned_ starts false: for a locked card the turn
    // would otherwise return early and leave front and back both visible.
    turn(!card.isLocked(), true);

    std::weak_ptr<CardSprite> weak = std::static_pointer_cast<CardSprite>(shared_from_this());
    removeTouchListeners_ = StarlingUtil::rollAndClickHandler(
        shared_from_this(), [weak] { if (auto s = weak.lock()) s->rollOverHandler(); },
        [weak] { if (auto s = weak.lock()) s->rollOutHandler(); },
        [weak] { if (auto s = weak.lock()) s->clickHandler(); });
    afterInit();
}

std::shared_ptr<display::Sprite> CardSprite::createBackSprite() { return clip("CardBack"); }

std::shared_ptr<display::Sprite> CardSprite::createFrontSprite(const Card&) { return std::make_shared<display::Sprite>(); }

void CardSprite::clickHandler() {
    CardClickedEvent event(CardClickedEvent::CARD_CLICKED, int32_t(id_), true);
    dispatchEvent(event);
}

void CardSprite::rollOverHandler() {
    if (highlightDisabled_ || !highlightSprite_ || !touchable()) return;
    highlightSprite_->setVisible(true);
    if (auto glow = std::dynamic_pointer_cast<anim::MovieClip>(highlightSprite_)) glow->play();
}

void CardSprite::rollOutHandler() {
    if (highlightDisabled_ || !highlightSprite_) return;
    highlightSprite_->setVisible(false);
    if (auto glow = std::dynamic_pointer_cast<anim::MovieClip>(highlightSprite_)) glow->stop();
}

void CardSprite::disableHighlight() {
    if (highlightSprite_) {
        highlightSprite_->removeFromParent(true);
        highlightSprite_.reset();
    }
    highlightDisabled_ = true;
}

// The filter itself is the record of being darkened, so repeated calls neither stack filters nor
// replace the one in place.
void CardSprite::darkenFront(bool dark) {
    if (!front_) return;
    if (dark) {
        if (!front_->filter()) front_->setFilter(std::make_shared<FlipOverFilter>());
    } else if (front_->filter()) {
        front_->setFilter(nullptr);
    }
}

void CardSprite::turn(bool up, bool firstTime) {
    if (!firstTime && up == isUpTurned_) return;
    isUpTurned_ = up;
    // Only a face-up card takes touches, which also keeps the hover glow off a face-down one.
    setTouchable(up);
    if (!flippedOver_ && back_) {
        if (front_) front_->setVisible(up);
        back_->setVisible(!up);
    } else {
        darkenFront(!up);
    }
}

void CardSprite::flipOver(double delay) {
    // Set before the early return, so a card that is face up now will show a darkened front, not
    // its back, when it is closed later.
    flippedOver_ = true;
    if (isUpTurned_ || !back_ || !front_) return;
    // The front starts with no width. The back narrows to nothing in 0.15 s, then the front widens
    // in 0.6 s, so without a delay the flip takes 0.75 s.
    front_->setScaleX(0);
    std::weak_ptr<display::Sprite> weakFront = front_, weakBack = back_;
    Motion(back_, 0.15).scaleX(0).ease(tween::Ease::linear()).delay(delay).onComplete([weakFront, weakBack] {
        auto front = weakFront.lock();
        auto back = weakBack.lock();
        // Either sprite may be gone by the time the delay and the first tween are over.
        if (!front || !back) return;
        back->setRotation(0);
        back->setVisible(false);
        front->setVisible(true);
        front->setFilter(std::make_shared<FlipOverFilter>());
        Motion(front, 0.6).scaleX(1).rotation(0).ease(tween::Ease::bounceOut());
    });
}

void CardSprite::setOverlayVisible(bool value) {
    if (frontOverlay_) frontOverlay_->setVisible(value);
}

void CardSprite::shake() {
    // Also protects the resting angle: read in the middle of a swing, r would become a new,
    // crooked rest position.
    if (isTweening(this)) return;
    const double r = rotation();
    auto self = shared_from_this();
    Motion(self, 0.1).rotation(r + 12 * kDegToRad);
    // Waits exactly as long as the first tween lasts. A card resting at 5 degrees swings to 17 in
    // 0.1 s, then springs back to 5 within the next second.
    Motion(self, 1).delay(0.1).rotation(r).ease(tween::Ease::elasticOut(1.75, 0.3));
}

void CardSprite::destroy() {
    if (destroyInvoked()) return;
    if (removeTouchListeners_) removeTouchListeners_();
    removeTouchListeners_ = nullptr;
    // Tweens are ended while front_ and back_ still point to their sprites; after the resets below
    // they could not be found.
    killTweensOf(this);
    if (front_) killTweensOf(front_.get());
    if (back_) killTweensOf(back_.get());
    back_.reset();
    front_.reset();
    highlightSprite_.reset();
    DestroyableSprite::destroy();
}

void CardSprite::dispose() {
    if (front_ && front_->filter()) front_->setFilter(nullptr);
    DestroyableSprite::dispose();
}

}  // namespace game
