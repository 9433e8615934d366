/*
 * Draws the totem's cards and plays their deal, opening and fall. A card sprite stacks a glow, a
 * front and a back, and reports clicks as events. The field view creates the cards in prepare,
 * which has to run first because the deal, the opening and the fall all work on the lists it
 * fills. Motion is left to delayed tweens, whose callbacks hold weak handles because cards can be
 * destroyed before they fire.
 */
#include "game_view/totem/TotemCardSprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/MovieClip.h"
#include "core/utils/Random.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_view/FieldSounds.h"
#include "game_view/ViewEnv.h"
#include "game_view/totem/TotemDealTiming.h"
#include "game_view/totem/TotemCardFrontFactory.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingUtil.h"

namespace game::totem {

namespace {
std::shared_ptr<display::DisplayObject> clipOr(const char* name) {
    if (auto clip = SMovieClip::create(name, false)) return clip;
    // An empty sprite stands in for missing art, so the constructor can use the result without a
    // null check.
    return std::make_shared<display::Sprite>();
}
void sound(const std::string& name) {
    if (IFieldSounds* s = ViewEnv::sounds()) s->play(name);
}
}  // namespace

TotemCardSprite::TotemCardSprite(uint32_t id) : id_(id) {
    highlight_ = clipOr("TotemCardGlowFilter");
    highlight_->setTouchable(false);
    highlight_->setVisible(false);
    addChild(highlight_);
    RewardData placeholder;
    placeholder.type = TotemRewardType::COINS;
    placeholder.count = 25;
    front_ = TotemCardFrontFactory::createFace(CardData(TotemCardTypes::CARD_COINS, placeholder));
    front_->setVisible(false);
    addChild(front_);
    back_ = clipOr("TotemCardBack");
    addChild(back_);
}

void TotemCardSprite::init() {
    // removeTouch_ doubles as the mark that the handlers are installed, so a second call adds
    // none.
    if (removeTouch_) return;
    // Needs a shared_ptr that already owns the card, which is why this work is not in the
    // constructor.
    std::weak_ptr<display::DisplayObject> weak = shared_from_this();
    removeTouch_ = StarlingUtil::rollAndClickHandler(
        shared_from_this(),
        [this, weak] {
            if (weak.lock() && highlight_) highlight_->setVisible(true);
        },
        [this, weak] {
            if (weak.lock() && highlight_) highlight_->setVisible(false);
        },
        [this, weak] {
            if (!weak.lock()) return;
            runtime::Event clicked(StarlingTotemCardClickedEvent::CARD_CLICKED, true, false, int32_t(id_));
            dispatchEvent(clicked);
        });
}

void TotemCardSprite::setFront(const CardData& card) {
    if (front_) front_->removeFromParent(true);
    front_ = TotemCardFrontFactory::createFace(card);
    // The new front goes above the back and is not hidden here. openCard calls flipOver right
    // afterwards, which squeezes it to zero width.
    addChild(front_);
}

void TotemCardSprite::playFrontAnimation(std::function<void()> callback) {
    auto clip = std::dynamic_pointer_cast<anim::MovieClip>(front_);
    if (!clip) {
        // An empty face has nothing to play, so the callback runs at once and the caller is not
        // left waiting.
        if (callback) callback();
        return;
    }
    GAFMCUtils::create(clip)->setDestroyer(destroyer_).playOnce().then(std::move(callback));
}

void TotemCardSprite::flipOver(double delay) {
    // Set even when the turn below is skipped; from then on setUp no longer touches the visibility
    // of the faces.
    flippedOver_ = true;
    if (upTurned_ || !back_ || !front_) return;
    front_->setScaleX(0);
    std::weak_ptr<display::DisplayObject> weakFront = front_, weakBack = back_;
    // The back narrows to nothing in 0.15 seconds, the faces are exchanged while neither has any
    // width, and then the front springs open in 0.6. The weak handles cover a face that is
    // replaced or dropped in between.
    Motion(back_, 0.15).scaleX(0).ease(tween::Ease::linear()).delay(delay).onComplete([weakFront, weakBack] {
        auto front = weakFront.lock();
        auto back = weakBack.lock();
        if (!front || !back) return;
        back->setRotation(0);
        back->setScaleX(0);
        back->setVisible(false);
        front->setVisible(true);
        Motion(front, 0.6).scaleX(1).rotation(0).ease(tween::Ease::bounceOut());
    });
}

void TotemCardSprite::setUp(bool up) {
    if (upTurned_ == up) return;
    upTurned_ = up;
    setTouchable(up);
    // A card turned by flipOver keeps showing its front, so while it tumbles only the flag and the
    // touch state change.
    if (flippedOver_) return;
    if (front_) front_->setVisible(up);
    if (back_) back_->setVisible(!up);
}

void TotemCardSprite::open() { setUp(true); }
void TotemCardSprite::close() { setUp(false); }

void TotemCardSprite::lock() {
    if (removeTouch_) removeTouch_();
    removeTouch_ = nullptr;
    setTouchable(false);
    if (highlight_) highlight_->removeFromParent(true);
    // The hover handlers test this pointer, so a late roll-over finds nothing to show.
    highlight_.reset();
}

void TotemCardSprite::destroy() {
    // Makes a repeated call harmless, for instance when both the field view and the display tree
    // destroy the card.
    if (destroyed_) return;
    destroyed_ = true;
    if (removeTouch_) removeTouch_();
    removeTouch_ = nullptr;
    destroyer_.destroy();
    if (back_) killTweensOf(back_.get());
    if (front_) killTweensOf(front_.get());
    killTweensOf(this);
    DestroyableSprite::destroy();
}

// Lays the cards out in rows of 4, 3 and then the rest, the middle row shifted by half a step. Id
// 5 is row 1, column 1, so x is 1.5 × (w + GAP) + round(w / 2). The added half card makes the
// place a card's centre.
std::pair<double, double> TotemGameFieldCardsView::restPlace(std::size_t id, double w, double h) {
    const std::size_t row = id < 4 ? 0 : id < 7 ? 1 : 2;
    const std::size_t column = row == 0 ? id : row == 1 ? id - 4 : id - 7;
    const double offset = row == 1 ? (w + GAP) / 2 : 0;
    return {double(column) * (w + GAP) + offset + std::round(w / 2), double(row) * (h + GAP) + std::round(h / 2)};
}

void TotemGameFieldCardsView::prepare() {
    for (std::size_t id = 0; id < CARDS; ++id) {
        auto card = std::make_shared<TotemCardSprite>(uint32_t(id));
        card->setName("totem_card_" + std::to_string(id));
        card->init();
        // Measured in the card's own space, so its position and scale do not affect the layout.
        const display::Rectangle b = card->getBounds(card.get());
        const auto [x, y] = restPlace(id, b.width, b.height);
        card->setX(float(x));
        card->setY(float(y));
        card->setVisible(false);
        rest_.emplace_back(x, y);
        addChild(card);
        cards_.push_back(card);
    }
}

// Works from the stored rest places and not the current ones, so the answer is the same while
// cards are still flying in. Only the backs are measured, which leaves the glow out.
display::Rectangle TotemGameFieldCardsView::restingBounds(const display::DisplayObject* space) const {
    display::Rectangle all;
    for (std::size_t i = 0; i < cards_.size() && i < rest_.size(); ++i) {
        const auto& card = cards_[i];
        if (!card || !card->back()) continue;
        const display::Rectangle back = card->back()->getBounds(card.get());
        const display::Rectangle placed(float(rest_[i].first) + back.x, float(rest_[i].second) + back.y, back.width,
                                        back.height);
        // A width of 0 means no card has been taken in yet; the first one replaces the empty
        // rectangle, which would otherwise pull the origin into the union.
        all = all.width <= 0 ? placed : all.unionWith(placed);
    }
    if (all.width <= 0) return all;
    return getTransformationMatrix(space).transformRect(all);
}

void TotemGameFieldCardsView::showStartAnimation(std::function<void()> callback) {
    const std::size_t n = cards_.size();
    const double duration = TotemDealTiming::duration(n);
    // One draw shared by all cards, so the whole deal comes in along the same kind of path.
    const double r = Random::nextDouble();
    sound("totem_cards_layout_start_mp3");
    IFieldSounds* sounds = ViewEnv::sounds();
    loopChannel_ = sounds ? sounds->startLoop("totem_cards_layout_loop_mp3") : 0;
    const double gw = ViewEnv::gameWidth(), gh = ViewEnv::gameHeight();
    for (std::size_t i = 0; i < n; ++i) {
        auto& card = cards_[i];
        const double delay = TotemDealTiming::delay(i, n);
        const auto [x, y] = rest_[i];
        card->setX(float(x + gw + 100));
        // Each card starts beyond its place by the game's width and 100 more. For r = 0.1 the
        // height is −0.2 of the game's, the turn 15° and the scale 2; for r = 0.5 they are 0, 75°
        // and 0.5 by 1.
        card->setY(float(-gh / 4 + gh / 2 * r));
        card->setRotation(float(150 * r * kDegToRad));
        card->setScaleX(float(r < 0.25 ? 2 : r));
        card->setScaleY(float(r < 0.25 ? 2 : 1));
        card->setVisible(true);
        const double t = TotemDealTiming::CARD_TIME;
        Motion(card, t).scale(1).ease(tween::Ease::quadOut()).delay(delay);
        std::weak_ptr<TotemCardSprite> weak = card;
        // One tween per property: a later tween of the same target takes over its properties only.
        Motion(card, t).x(x).ease(r < 0.5 ? tween::Ease::backOut() : tween::Ease::quadOut()).delay(delay);
        Motion(card, t).y(y).ease(tween::Ease::backIn()).delay(delay);
        // Lands tilted by −20° and then swings upright for another 0.75 seconds, so the last card
        // is still settling when the deal's callback runs.
        Motion(card, t).rotation(-20 * kDegToRad).delay(delay).onComplete([weak] {
            if (auto c = weak.lock()) Motion(c, 0.75).rotation(0).ease(tween::Ease::elasticOut(1, 0.4));
        });
    }
    std::weak_ptr<bool> alive = alive_;
    ViewEnv::tweens().delayedCall(duration, [this, alive, callback] {
        // The call holds a plain this; the token, dropped in destroy, tells whether the view may
        // still be used.
        if (!alive.lock()) return;
        if (IFieldSounds* s = ViewEnv::sounds(); s && loopChannel_) s->stopLoop(loopChannel_, false);
        loopChannel_ = 0;
        sound("totem_cards_layout_stop_mp3");
        if (callback) callback();
    }, this);
}

void TotemGameFieldCardsView::openCard(int32_t cardId, const CardData& card, std::function<void()> end) {
    if (cardId < 0 || std::size_t(cardId) >= cards_.size()) {
        // An unknown slot still reports its end, so a caller waiting for the card goes on.
        if (end) end();
        return;
    }
    auto& sprite = cards_[std::size_t(cardId)];
    // The front must be replaced first, as both the face animation and the turn work on it.
    // Locking comes last and takes away the touch handlers and the glow.
    sprite->setFront(card);
    sprite->playFrontAnimation(std::move(end));
    sprite->flipOver();
    sprite->lock();
}

void TotemGameFieldCardsView::lockAll() {
    for (auto& card : cards_) card->setTouchable(false);
}

void TotemGameFieldCardsView::showLooseAnimation(std::function<void()> callback) {
    // Sorts a copy from left to right for the fall; cards_ must stay in id order, because openCard
    // uses the id as its index.
    std::vector<std::shared_ptr<TotemCardSprite>> order = cards_;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a->x() < b->x(); });
    sound(FieldSounds::fallingSound(Random::nextDouble()));
    const double fall = TotemDealTiming::FALL_TIME;
    std::size_t placed = 0;
    const double scale = scaleY() > 0 ? scaleY() : 1;
    for (auto& card : order) {
        // Cards that have left this view are skipped before placed is counted, so they leave no
        // gap in the fall.
        if (card->parent() != this) continue;
        const double delay = TotemDealTiming::FALL_GAP * double(placed++);
        // The distance is in this view's units: at scale 0.5 a card has to move twice the game's
        // height to leave the screen.
        Motion(card, fall).y(card->y() + ViewEnv::gameHeight() / scale).ease(tween::Ease::quadIn()).delay(delay);
        // Between 180° and 540°, in either direction.
        const double turn = (180 + 360 * Random::nextDouble()) * (Random::nextBoolean() ? 1 : -1) * kDegToRad;
        Motion(card, fall).rotation(card->rotation() + turn).ease(tween::Ease::linear()).delay(delay);
        // The tumble: about one axis, 2 to 4 flips and one more.
        const bool horizontal = Random::nextBoolean();
        const double half = fall / (3 + 3 * Random::nextDouble());
        const int flips = int(2 + 3 * Random::nextDouble()) + 1;
        std::weak_ptr<TotemCardSprite> weak = card;
        for (int k = 0; k < flips; ++k) {
            // A flip is two halves, so the starts are 2 × half apart: with half = 0.2 they fall at
            // delay, delay + 0.4 and delay + 0.8.
            const double start = delay + 2 * half * k;
            ViewEnv::tweens().delayedCall(start, [weak, horizontal, half] {
                auto c = weak.lock();
                if (!c) return;
                Motion shrink(c, half);
                (horizontal ? shrink.scaleX(0) : shrink.scaleY(0)).ease(tween::Ease::linear()).onComplete([weak, horizontal, half] {
                    auto c2 = weak.lock();
                    if (!c2) return;
                    // The side changes at zero scale, when the card is edge-on, so the exchange is
                    // not seen.
                    if (c2->isUpTurned()) c2->close();
                    else c2->open();
                    Motion grow(c2, half);
                    (horizontal ? grow.scaleX(1) : grow.scaleY(1)).ease(tween::Ease::linear());
                });
            }, card.get());
        }
    }
    std::weak_ptr<bool> alive = alive_;
    // With no card to drop it still waits as for one, 0.9 seconds, so the callback arrives later
    // and not inside this call.
    ViewEnv::tweens().delayedCall(TotemDealTiming::fallDuration(placed == 0 ? 1 : placed), [alive, callback] {
        if (alive.lock() && callback) callback();
    }, this);
}

void TotemGameFieldCardsView::destroy() {
    // Dropped first, so that delayed calls still pending find the token gone and do nothing.
    alive_.reset();
    killTweensOf(this);
    // The deal's own delayed call would have stopped the loop, but it may just have been
    // cancelled.
    if (IFieldSounds* s = ViewEnv::sounds(); s && loopChannel_) s->stopLoop(loopChannel_, false);
    loopChannel_ = 0;
    for (auto& card : cards_) {
        killTweensOf(card.get());
        card->destroy();
    }
    cards_.clear();
    DestroyableSprite::destroy();
}

}  // namespace game::totem
