/*
 * Draws and animates the draw deck as two containers, each mirrored by a vector: deckBacks_ for
 * the closed row and openedDeckCards_ for the pile, whose last element is the top card. prepare()
 * has to run before showStartAnimation(), because it creates the hidden backs and card that the
 * start animation flies in. A back's visible flag doubles as state: a hidden back counts as not
 * yet arrived. Movement runs through tweens, delayed() and, for cards arriving in steps, timers,
 * so an object may be gone when its step fires; closures therefore hold weak references to the
 * objects they move. destroy() cancels pending work before the base class tears the sprite down.
 */
#include "game_view/field/GameFieldDeckView.h"

#include <algorithm>
#include <cmath>

#include "anim/MovieClip.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingUtil.h"
#include "core/utils/Random.h"
#include "display/Mesh.h"
#include "display/TouchEvent.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/CardFrontFactory.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "graphics/starling/ShadowSwapLayerSelection.h"

namespace game {

// Both points are in this view's coordinates. The constructor moves the opened container to
// OPENED_POS, so pile cards rest at (0, 0) inside it, while backs use LAST_BACK_POS directly in a
// container left at the origin.
const display::Point GameFieldDeckView::LAST_BACK_POS{-100, 0};
const display::Point GameFieldDeckView::OPENED_POS{18, 0};

namespace {

// Resting place of back i in a row of n. With 30 backs the spacing is 14, so back 0 is at x = -100
// and back 29 at -100 - 29 * 14 = -506.
display::Point backPlace(std::size_t i, std::size_t n) {
    return {GameFieldDeckView::LAST_BACK_POS.x - float(i) * float(GameFieldDeckView::spacing(n)), GameFieldDeckView::LAST_BACK_POS.y};
}

// The transformation of a flipping card: a narrowing, sheared card moving between two places.
struct FlipMatrix {
    // a is the horizontal scale and b shifts y in proportion to x. At a = 0 every point of the
    // card has x = tx, so it is seen edge-on; with b = 0.364 a point 40 px along the card is still
    // 14.6 px lower, which gives the slant of the turn.
    double a = 1, b = 0, tx = 0, ty = 0;
    void applyTo(display::DisplayObject& object) const {
        object.setTransformationMatrix(display::Matrix(float(a), float(b), 0, 1, float(tx), float(ty)));
    }
};

}  // namespace

// Up to 21 backs keep the full 20 px, since 424 / 21 is still above 20; 22 backs get 19 and 30 get
// 14. The zero check keeps an empty row from dividing by zero.
int GameFieldDeckView::spacing(std::size_t n) {
    if (n == 0) return MAX_BACKS_DISTANCE;
    return std::min(int(double(MAX_BACKS_WIDTH) / double(n)), MAX_BACKS_DISTANCE);
}

GameFieldDeckView::GameFieldDeckView()
    : backsContainer_(std::make_shared<display::Sprite>()), openedContainer_(std::make_shared<display::Sprite>()),
      openedDeckCardTrigger_(std::make_shared<display::Quad>(1.f, 1.f)),
      topCardSelection_(std::make_shared<ShadowSwapLayerSelection>(0.7, 0)) {
    // The closed deck: a tap on any of its backs turns a card (scripted runs tap "deck").
    backsContainer_->setName("deck");
    addChild(backsContainer_);
    // The open deck card: a tap uses a flower, hurricane or key on it (scripted runs tap "pile").
    openedContainer_->setName("pile");
    openedContainer_->setX(OPENED_POS.x);
    openedContainer_->setY(OPENED_POS.y);
    addChild(openedContainer_);
    // The trigger is an invisible tap area. Pile cards are made untouchable, so this quad gives
    // the container something to hit; it is 1 by 1 until prepare() stretches it over the open
    // card.
    openedDeckCardTrigger_->setAlpha(0);
    openedContainer_->addChild(openedDeckCardTrigger_);
    backsContainer_->setUseHandCursor(true);
    // A raw pointer is captured because a shared one, stored in the container's own listener,
    // would keep the container alive through itself.
    display::Sprite* pile = openedContainer_.get();
    pileListener_ = openedContainer_->addEventListener(display::DisplayEvent::TOUCH, [this, pile](runtime::Event& event) {
        if (static_cast<display::TouchEvent&>(event).getTouch(pile, display::TouchPhase::Ended)) onPileTouch();
    });
}

// Covers a view that is released with arrivals still waiting. After destroy() the map is already
// empty and the loop does nothing.
GameFieldDeckView::~GameFieldDeckView() {
    if (timers_)
        for (const auto& [back, id] : pendingStarts_) timers_->clear(id);
}

// Runs fn after the given seconds if the view still exists. The view has to be owned by a
// shared_ptr, otherwise the weak reference is empty and fn is skipped. The call is registered with
// the view as target, the same pointer destroy() hands to killTweensOf().
void GameFieldDeckView::delayed(double seconds, std::function<void()> fn) {
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    ViewEnv::tweens().delayedCall(
        seconds, [weak, fn] { if (weak.lock() && fn) fn(); }, static_cast<display::DisplayObject*>(this));
}

// Backs ------------------------------------------------------------------------

void GameFieldDeckView::addBackListener(const std::shared_ptr<display::DisplayObject>& back) {
    // The listener belongs to the back, so it captures a raw pointer; a shared one would form a
    // cycle and the back would not be freed. The cursor follows the current lock state, so backs
    // created while the deck is locked match the others.
    display::DisplayObject* raw = back.get();
    backListeners_[raw] = back->addEventListener(display::DisplayEvent::TOUCH, [this, raw](runtime::Event& event) {
        if (static_cast<display::TouchEvent&>(event).getTouch(raw, display::TouchPhase::Ended)) onBackTouch();
    });
    back->setUseHandCursor(!isLocked_);
}

// Undoes everything keyed to one back: tweens, a waiting arrival start and the touch listener.
// Both map entries have to go with it, because the maps are keyed by address and a later object
// could be given the same one.
void GameFieldDeckView::dropBack(const std::shared_ptr<display::DisplayObject>& back) {
    killTweensOf(back.get());
    auto pending = pendingStarts_.find(back.get());
    if (pending != pendingStarts_.end()) {
        if (timers_) timers_->clear(pending->second);
        pendingStarts_.erase(pending);
    }
    auto listener = backListeners_.find(back.get());
    if (listener != backListeners_.end()) {
        back->removeEventListener(listener->second);
        backListeners_.erase(listener);
    }
    back->removeFromParent();
}

void GameFieldDeckView::placeBacks() {
    for (std::size_t i = 0; i < deckBacks_.size(); ++i) {
        const display::Point p = backPlace(i, deckBacks_.size());
        deckBacks_[i]->setX(p.x);
        deckBacks_[i]->setY(p.y);
    }
}

// Backs are added and removed at the end of the vector, which is the left end of the row. The
// whole row is then placed again, even when the count is unchanged, since the spacing depends on
// the count. The hide flag affects just the backs created by this call.
int GameFieldDeckView::updateBackAmount(uint32_t newAmount, bool hide) {
    int result = 0;
    if (newAmount > deckBacks_.size()) {
        while (deckBacks_.size() < newAmount) {
            auto back = std::make_shared<SMovieClip>("CardBack");
            back->setTouchGroup(true);
            addBackListener(back);
            back->setVisible(!hide);
            deckBacks_.push_back(back);
            // Inserting at child index 0 draws each new back beneath the earlier ones, so back 0
            // stays on top of the row.
            backsContainer_->addChildAt(back, 0);
        }
        result = -1;
    } else {
        while (deckBacks_.size() > newAmount) {
            auto back = deckBacks_.back();
            deckBacks_.pop_back();
            dropBack(back);
            result = 1;
        }
    }
    placeBacks();
    return result;
}

// Sets up the deal without showing anything. A card that yields no sprite leaves the pile empty,
// and showStartAnimation() copes with that.
void GameFieldDeckView::prepare(uint32_t cardsInDeck, const CardPtr& openedCard) {
    updateBackAmount(cardsInDeck, true);
    CardSpritePtr sprite = CardSpriteFactory::createCardSprite(openedCard);
    if (!sprite) return;
    sprite->setInDeckProperties();
    sprite->setTouchable(false);
    sprite->setVisible(false);
    sprite->setX(0);
    sprite->setY(0);
    openedContainer_->addChild(sprite);
    openedDeckCards_.push_back(sprite);
    // The bounds are taken while the sprite is at its resting place, before flyIn() shifts it off
    // to the side. They size the tap area and are stored as the pile's position for later queries.
    const display::Rectangle bounds = sprite->getBounds(openedContainer_.get());
    openedDeckCardTrigger_->setX(bounds.x);
    openedDeckCardTrigger_->setY(bounds.y);
    openedDeckCardTrigger_->setWidth(bounds.width);
    openedDeckCardTrigger_->setHeight(bounds.height);
    openedDeckCardPosition_ = ViewComponentData::createFromPoint({0, 0}, *openedContainer_, bounds);
}

// Fly-ins ----------------------------------------------------------------------

void GameFieldDeckView::flyIn(const std::shared_ptr<display::DisplayObject>& object, double delay, std::function<void()> callback) {
    // The object's current place is the target, so it must be positioned before this call. It is
    // then moved one game width left, 150 px up and turned by 130 degrees.
    const double tx = object->x(), ty = object->y(), tr = object->rotation();
    object->setX(float(tx - ViewEnv::gameWidth()));
    object->setY(float(ty - 150));
    object->setRotation(float(tr + 130 * kDegToRad));
    object->setVisible(true);
    const double t = 0.3 * GameAnimationConfig::START();
    // Separate motions give y its own overshooting ease while x and rotation share another. The
    // rotation goes 10 degrees past its target and then springs back to it in the follow-up
    // motion.
    Motion(object, t).y(ty).ease(tween::Ease::backOut(2.8)).delay(delay);
    std::weak_ptr<display::DisplayObject> weak = object;
    Motion(object, t).x(tx).rotation(tr - 10 * kDegToRad).delay(delay).onComplete([weak, tr] {
        if (auto o = weak.lock()) Motion(o, 0.75).rotation(tr).ease(tween::Ease::elasticOut(1, 0.4));
    });
    // The callback time includes the delay: with a delay of 0.5 and START() at 1 it runs 0.8
    // seconds after the call.
    if (callback) delayed(delay + t, std::move(callback));
}

double GameFieldDeckView::flyInHiddenBacks() {
    StarlingGameViewEvent closed(GameViewEvent::DECK_ANIMATION_ADD_CLOSED, true);
    dispatchEvent(closed);
    // The starts are spaced by this step and the returned time is the number of hidden backs times
    // the step. Ten hidden backs at START() = 1 give 0.65; each flight itself takes 0.3.
    const double stepTime = 0.065 * GameAnimationConfig::START();
    double t = 0;
    for (auto it = deckBacks_.rbegin(); it != deckBacks_.rend(); ++it) {
        // Visible backs already lie in the row. Skipping them lets addCards() animate just the new
        // ones.
        if ((*it)->visible()) continue;
        flyIn(*it, t);
        t += stepTime;
    }
    return t;
}

// Plays the backs first, then the prepared pile card. The events mark each stage, and with an
// empty pile the callback runs straight after them instead of after a flight.
void GameFieldDeckView::showStartAnimation(std::function<void()> callback) {
    const double t = flyInHiddenBacks();
    delayed(t, [this, callback] {
        StarlingGameViewEvent complete(GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE, true);
        dispatchEvent(complete);
        StarlingGameViewEvent opened(GameViewEvent::DECK_ANIMATION_ADD_OPENED, true);
        dispatchEvent(opened);
        if (openedDeckCards_.empty()) {
            if (callback) callback();
            return;
        }
        flyIn(openedDeckCards_.front(), 0, callback);
    });
}

// The count is the new total, not the number to add. With five visible backs, addCards(8) creates
// three hidden ones and flies those in; the five old backs move to the new spacing at once.
void GameFieldDeckView::addCards(uint32_t count, std::function<void()> callback) {
    updateBackAmount(count, true);
    const double t = flyInHiddenBacks();
    delayed(t, [this, callback] {
        StarlingGameViewEvent complete(GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE, true);
        dispatchEvent(complete);
        if (callback) callback();
    });
}

// The flip ---------------------------------------------------------------------

void GameFieldDeckView::openCard(uint32_t cardsLeft, const CardPtr& card, std::function<void()> callback) {
    // The change in the number of backs decides what is played. One fewer is a draw, so the new
    // card flips from deck to pile; more backs mean an undo, so the pile's card flips back to the
    // deck; an unchanged count shows the card with no flip.
    const int direction = updateBackAmount(cardsLeft);
    CardSpritePtr sprite = CardSpriteFactory::createCardSprite(card);
    if (!sprite) {
        if (callback) callback();
        return;
    }
    sprite->setInDeckProperties();
    if (direction == 0) {
        showCard(sprite);
        if (callback) callback();
        return;
    }
    const double half = 0.16 * GameAnimationConfig::DECK();
    CardSpritePtr moving;
    display::Point from, to;
    std::shared_ptr<display::DisplayObject> hiddenBack;
    if (direction == 1) {
        // A drawn card starts face down and joins the pile when its flight ends, so until then the
        // previous card remains the top one.
        sprite->close();
        moving = sprite;
        from = LAST_BACK_POS;
        to = OPENED_POS;
    } else {
        // On an undo the card to be uncovered goes on the pile at once and the card that was on
        // top before it, now second from the end, is the one that flies. The newly added back
        // stays hidden until that flight is over.
        showCard(sprite);
        if (!deckBacks_.empty()) {
            hiddenBack = deckBacks_.back();
            hiddenBack->setVisible(false);
        }
        // With nothing beneath the new card there is no card to fly back, so the back is shown
        // again right away.
        if (openedDeckCards_.size() < 2) {
            if (hiddenBack) hiddenBack->setVisible(true);
            if (callback) callback();
            return;
        }
        moving = openedDeckCards_[openedDeckCards_.size() - 2];
        from = OPENED_POS;
        to = LAST_BACK_POS;
    }
    // The flying card becomes a child of this view, because the flip's start and end points are in
    // the view's coordinates and not the pile container's.
    addChild(moving);
    auto m = std::make_shared<FlipMatrix>();
    m->tx = from.x;
    m->ty = from.y;
    m->applyTo(*moving);
    // About 0.364, negative for a draw and positive for an undo, so the two directions lean
    // opposite ways.
    const double shear = std::tan(20 * kDegToRad) * (direction == 1 ? -1 : 1);
    std::weak_ptr<CardSprite> weak = moving;
    auto apply = [m, weak] { if (auto s = weak.lock()) m->applyTo(*s); };
    // First half: the card travels to x = -50, y = 8, while its width shrinks to nothing and the
    // shear builds up.
    ViewEnv::tweens()
        .to(moving, half)
        .fromTo("tx", [m](double v) { m->tx = v; }, from.x, LAST_BACK_POS.x / 2)
        .fromTo("ty", [m](double v) { m->ty = v; }, from.y, 8)
        .fromTo("a", [m](double v) { m->a = v; }, 1, 0)
        .fromTo("b", [m](double v) { m->b = v; }, 0, shear)
        .ease(tween::Ease::sineIn())
        .onUpdate(apply)
        .onComplete([m, weak, direction, apply] {
            // The card is edge-on here, so swapping its face does not show. The shear changes sign
            // to match the value the second half starts from: in a draw, -0.364 becomes 0.364.
            m->b = -m->b;
            if (auto s = weak.lock()) direction == 1 ? s->open() : s->close();
            apply();
        });
    std::weak_ptr<display::DisplayObject> weakBack = hiddenBack;
    std::weak_ptr<display::DisplayObject> weakSelf = weak_from_this();
    // Second half, delayed by the length of the first: the width opens from 0 to 1 as the card
    // moves to its end point. With DECK() at 1 the whole flip lasts 0.32 seconds.
    ViewEnv::tweens()
        .to(moving, half)
        .delay(half)
        .fromTo("tx2", [m](double v) { m->tx = v; }, LAST_BACK_POS.x / 2, to.x)
        .fromTo("ty2", [m](double v) { m->ty = v; }, 8, to.y)
        .fromTo("a2", [m](double v) { m->a = v; }, 0, 1)
        .fromTo("b2", [m](double v) { m->b = v; }, -shear, 0)
        .ease(tween::Ease::sineOut())
        .onUpdate(apply)
        .onComplete([this, weakSelf, weak, weakBack, direction, callback] {
            auto self = weakSelf.lock();
            auto s = weak.lock();
            if (self && s) {
                if (direction == 1) {
                    // Clears what the flip left in the matrix. showCard() resets position and
                    // rotation but not scale.
                    s->setTransformationMatrix(display::Matrix());
                    showCard(s);
                } else {
                    if (auto back = weakBack.lock()) back->setVisible(true);
                    s->removeFromParent();
                }
            }
            // The callback still runs when the card was released mid-flight, but not once the view
            // is gone.
            if (self && callback) callback();
        });
}

// The pile ---------------------------------------------------------------------

void GameFieldDeckView::showCard(const CardSpritePtr& sprite) {
    // Puts a card on top and passes the in-deck flag to it. The previous top keeps its visibility
    // so it can be seen when the new card moves away, and the older ones are hidden: adding C to
    // A, B hides A and leaves B as it was.
    if (!sprite) return;
    sprite->setTouchable(false);
    sprite->setX(0);
    sprite->setY(0);
    sprite->setRotation(0);
    CardSpritePtr previous = openedDeckCards_.empty() ? nullptr : openedDeckCards_.back();
    if (previous) previous->setInDeck(false);
    sprite->setInDeck(true);
    openedContainer_->addChild(sprite);
    for (const auto& entry : openedDeckCards_)
        if (entry != previous) entry->setVisible(false);
    sprite->setVisible(true);
    openedDeckCards_.push_back(sprite);
}

// Prepared cards are those still on their way to the pile. A sprite that was taken off the list in
// the meantime is ignored, so a late landing cannot put it on the pile.
void GameFieldDeckView::showPreparedCard(const CardSpritePtr& sprite) {
    auto found = std::find(preparedCards_.begin(), preparedCards_.end(), sprite);
    if (found == preparedCards_.end()) return;
    preparedCards_.erase(found);
    showCard(sprite);
}

CardSpritePtr GameFieldDeckView::removePreparedCard() {
    if (preparedCards_.empty()) return nullptr;
    CardSpritePtr last = preparedCards_.back();
    preparedCards_.pop_back();
    return last;
}

void GameFieldDeckView::forgetPreparedCard(const CardSpritePtr& sprite) {
    auto found = std::find(preparedCards_.begin(), preparedCards_.end(), sprite);
    if (found != preparedCards_.end()) preparedCards_.erase(found);
}

CardSpritePtr GameFieldDeckView::removeTopCard() {
    if (openedDeckCards_.empty()) return nullptr;
    CardSpritePtr top = openedDeckCards_.back();
    top->setInDeck(false);
    openedDeckCards_.pop_back();
    if (!openedDeckCards_.empty()) openedDeckCards_.back()->setVisible(true);
    top->removeFromParent();
    top->setInDeck(true);
    return top;
}

// Succeeds just for the top card; an empty pile or another id gives nullptr and changes nothing.
// The card below becomes visible and takes over the in-deck flag.
CardSpritePtr GameFieldDeckView::removeCard(uint32_t id) {
    if (openedDeckCards_.empty() || openedDeckCards_.back()->id() != id) return nullptr;
    CardSpritePtr top = openedDeckCards_.back();
    openedDeckCards_.pop_back();
    if (!openedDeckCards_.empty()) openedDeckCards_.back()->setVisible(true);
    top->setInDeck(false);
    top->removeFromParent();
    if (!openedDeckCards_.empty()) openedDeckCards_.back()->setInDeck(true);
    return top;
}

// The card leaves the vector before its animation starts, so queries about the pile see the next
// card at once. Its transform is reset before it is moved into this view, and the sprite is
// destroyed at the end of the fall.
void GameFieldDeckView::removeBonusDeckCard() {
    if (openedDeckCards_.empty()) return;
    CardSpritePtr top = openedDeckCards_.back();
    openedDeckCards_.pop_back();
    if (!openedDeckCards_.empty()) openedDeckCards_.back()->setVisible(true);
    killTweensOf(top.get());
    top->setTransformationMatrix(display::Matrix());
    StarlingUtil::addInSamePlace(top, *this);
    Motion(top, 0.25).rotation(6 * kDegToRad);
    std::weak_ptr<CardSprite> weak = top;
    Motion(top, 0.6).y(top->y() + 150).ease(tween::Ease::backIn()).onComplete([weak] {
        if (auto s = weak.lock()) s->destroy();
    });
}

// Toggles the top card against the one beneath it, so hiding the top reveals the next. A pile of
// one card has nothing to reveal.
void GameFieldDeckView::openedCardVisible(bool value) {
    if (openedDeckCards_.empty()) return;
    openedDeckCards_.back()->setVisible(value);
    if (openedDeckCards_.size() >= 2) openedDeckCards_[openedDeckCards_.size() - 2]->setVisible(!value);
}

void GameFieldDeckView::showMissedTurns(const CardList& missedCards) {
    if (openedDeckCards_.empty()) return;
    const CardSpritePtr& top = openedDeckCards_.back();
    for (const auto& card : missedCards)
        if (card && card->id() == top->id()) top->shake();
}

// Only the top pile card can be matched. Other cards are left out, so the result may be shorter
// than the input, or empty.
std::vector<ViewComponentData> GameFieldDeckView::cardsPositions(const CardList& cards) const {
    std::vector<ViewComponentData> out;
    if (openedDeckCards_.empty()) return out;
    for (const auto& card : cards)
        if (card && card->id() == openedDeckCards_.back()->id()) out.push_back(deckOpenedCardPosition());
    return out;
}

// The stored position carries the card's bounds measured in prepare(). Without it, a position is
// built from the container's origin alone.
ViewComponentData GameFieldDeckView::deckOpenedCardPosition() const {
    if (openedDeckCardPosition_) return *openedDeckCardPosition_;
    return ViewComponentData::createFromPoint({0, 0}, *openedContainer_);
}

ViewComponentData GameFieldDeckView::deckBackCardPosition() const {
    return ViewComponentData::createFromPoint(LAST_BACK_POS, *this);
}

// Arrivals and throw-outs --------------------------------------------------------

void GameFieldDeckView::addCardsFromSM(const std::vector<std::shared_ptr<display::DisplayObject>>& cards,
                                       std::function<void()> successCallback, std::function<void()> failCallback) {
    const std::size_t n = deckBacks_.size(), m = cards.size();
    if (m == 0) {
        if (successCallback) successCallback();
        return;
    }
    // The spacing is worked out for the final count, so each newcomer flies straight to its last
    // place. With 28 backs and 2 arrivals it is 424 / 30 = 14, the old backs slide closer
    // together, and the new ones go to x = -492 and -506.
    const int squeezed = int(double(MAX_BACKS_WIDTH) / double(n + m));
    const double field = GameAnimationConfig::FIELD();
    if (squeezed < MAX_BACKS_DISTANCE)
        for (std::size_t i = 0; i < n; ++i) Motion(deckBacks_[i], 0.2 * field).x(LAST_BACK_POS.x - double(i) * squeezed);
    ++cardsFromSMAnimationCount_;
    cardsFromSMAnimationLastFailCallback_ = std::move(failCallback);
    const int s = std::min(squeezed, MAX_BACKS_DISTANCE);
    timers_ = ViewEnv::timers();
    std::weak_ptr<display::DisplayObject> weakSelf = weak_from_this();
    // Runs from the last card to the first, so cards[0] gets the leftmost place and starts last.
    // That is why it alone carries the completion step.
    for (std::size_t k = m; k-- > 0;) {
        const auto& card = cards[k];
        if (!card) continue;
        if (auto* sprite = dynamic_cast<display::Sprite*>(card.get())) sprite->setTouchGroup(true);
        addBackListener(card);
        const std::size_t i = deckBacks_.size();
        deckBacks_.push_back(card);
        // A card already on screen keeps its apparent place while changing parents, so its flight
        // starts from where the player sees it.
        if (card->parent()) StarlingUtil::addInSamePlace(card, *backsContainer_, 0);
        else backsContainer_->addChildAt(card, 0);
        const double tx = LAST_BACK_POS.x - double(i) * s, ty = LAST_BACK_POS.y;
        std::function<void()> done;
        if (k == 0)
            done = [this, weakSelf, successCallback] {
                if (!weakSelf.lock()) return;
                --cardsFromSMAnimationCount_;
                if (successCallback) successCallback();
            };
        std::weak_ptr<display::DisplayObject> weakCard = card;
        auto fly = [this, weakSelf, weakCard, tx, ty, field, done] {
            auto c = weakCard.lock();
            if (!weakSelf.lock() || !c) return;
            // The start has fired, so its entry goes first; dropBack() would otherwise try to
            // clear a timer that is already spent.
            pendingStarts_.erase(c.get());
            Motion(c, 0.5 * field).scale(1).x(tx).rotation(-720 * kDegToRad);
            Motion(c, 0.5 * field).y(ty).ease(tween::Ease::backIn()).onComplete(done);
        };
        // Starts are about 117 ms apart: three cards begin at 0, 117 and 233 ms. The first one
        // flies directly without a timer.
        const int64_t startMs = int64_t(std::llround(double(m - 1 - k) * 7000.0 / 60.0));
        if (startMs == 0 || !timers_) fly();
        else pendingStarts_[card.get()] = timers_->setTimeout(fly, startMs);
    }
}

// Acts just while an arrival is counted as running. The callback is moved out and its slot emptied
// before the call, so it runs once even if it leads back here.
void GameFieldDeckView::runFailPath() {
    if (cardsFromSMAnimationCount_ <= 0) return;
    auto fail = std::move(cardsFromSMAnimationLastFailCallback_);
    cardsFromSMAnimationLastFailCallback_ = nullptr;
    --cardsFromSMAnimationCount_;
    if (fail) fail();
}

void GameFieldDeckView::removeDeckCard(uint32_t newCardAmount) {
    // The backs carry no card identity, so the face thrown out is picked at random. It is a
    // separate object outside deckBacks_, and the row shrinks immediately below while the face is
    // still falling.
    auto face = CardFrontFactory::create(Random::nextInt(4), 1 + Random::nextInt(13));
    face->setX(LAST_BACK_POS.x);
    face->setY(LAST_BACK_POS.y);
    backsContainer_->addChild(face);
    Motion(face, 1.4).rotation(1440 * kDegToRad).x(-200).ease(tween::Ease::linear());
    std::weak_ptr<display::DisplayObject> weakFace = face;
    std::weak_ptr<display::DisplayObject> weakSelf = weak_from_this();
    Motion(face, 1.4).y(500).ease(tween::Ease::backIn()).onComplete([this, weakSelf, weakFace] {
        if (auto f = weakFace.lock()) f->removeFromParent(true);
        if (weakSelf.lock()) runFailPath();
    });
    updateBackAmount(newCardAmount);
}

// Counts from the left end of the row: with five backs, id 0 picks back 4 and id 1 back 3, and ids
// past the end are clamped to back 0. The faded back remains in deckBacks_, so the spacing holds
// for the following ids. The returned global point is its resting place, not its rising one.
display::Point GameFieldDeckView::showSurplus(int id) {
    const std::size_t n = deckBacks_.size();
    if (n == 0) return localToGlobal(LAST_BACK_POS);
    const int i = std::clamp(int(n) - id - 1, 0, int(n) - 1);
    const auto& back = deckBacks_[std::size_t(i)];
    std::weak_ptr<display::DisplayObject> weak = back;
    Motion(back, 0.65).y(back->y() - 50).alpha(0).onComplete([weak] {
        if (auto b = weak.lock()) b->setVisible(false);
    });
    return localToGlobal(backPlace(std::size_t(i), n));
}

// The loss fall ----------------------------------------------------------------

void GameFieldDeckView::showLooseAnimation(std::function<void()> callback) {
    // A copy is taken because the items start later, when the containers may have changed. New
    // backs are inserted at child 0, so the left end of the row falls first and the pile follows
    // from its top card down. Cards whose parent is not the pile container are passed over.
    std::vector<std::shared_ptr<display::DisplayObject>> items(backsContainer_->children().begin(), backsContainer_->children().end());
    for (auto it = openedDeckCards_.rbegin(); it != openedDeckCards_.rend(); ++it)
        if ((*it)->visible() && (*it)->parent() == openedContainer_.get()) items.push_back(*it);
    const double end = GameAnimationConfig::END();
    for (std::size_t q = 0; q < items.size(); ++q) {
        std::weak_ptr<display::DisplayObject> weak = items[q];
        delayed(double(q) * 0.025 * end, [this, weak] {
            if (auto item = weak.lock()) fallItem(item);
        });
    }
    // With END() at 1 and 20 items, the last one starts at 0.475 and the callback runs at 0.5 +
    // 0.85 = 1.35 seconds.
    if (callback) delayed(double(items.size()) * 0.025 * end + 0.85 * end, std::move(callback));
}

void GameFieldDeckView::fallItem(const std::shared_ptr<display::DisplayObject>& object) {
    Motion(object, 0.85).y(object->y() + ViewEnv::gameHeight()).ease(tween::Ease::quadIn());
    const double sign = Random::nextBoolean() ? 1 : -1;
    Motion(object, 0.85).rotation(object->rotation() + sign * (180 + 360 * Random::nextDouble()) * kDegToRad).ease(tween::Ease::linear());
    const bool horizontal = Random::nextBoolean();
    const int flips = 2 + int(3 * Random::nextDouble());
    const double half = 0.85 / (3 + 3 * Random::nextDouble());
    flipItem(object, horizontal, flips + 1, half);
}

// One tumble is a squeeze to zero scale and a widening back to 1, after which the method calls
// itself with one flip fewer until none are left. The face is swapped at zero scale, where it
// cannot be seen; plain backs have no other face and are just squeezed.
void GameFieldDeckView::flipItem(const std::shared_ptr<display::DisplayObject>& object, bool horizontal, int flipsLeft, double half) {
    if (flipsLeft <= 0) return;
    std::weak_ptr<display::DisplayObject> weak = object;
    Motion narrow(object, half);
    (horizontal ? narrow.scaleX(0) : narrow.scaleY(0)).ease(tween::Ease::linear()).onComplete([this, weak, horizontal, flipsLeft, half] {
        auto o = weak.lock();
        if (!o) return;
        if (auto* card = dynamic_cast<CardSprite*>(o.get())) card->isUpTurned() ? card->close() : card->open();
        Motion widen(o, half);
        (horizontal ? widen.scaleX(1) : widen.scaleY(1)).ease(tween::Ease::linear()).onComplete([this, weak, horizontal, flipsLeft, half] {
            if (auto again = weak.lock()) flipItem(again, horizontal, flipsLeft - 1, half);
        });
    });
}

// Touches and the spotlight ------------------------------------------------------

void GameFieldDeckView::onBackTouch() {
    StarlingGameViewEvent event(isLocked_ ? GameViewEvent::LOCKED_DECK_CLICKED : GameViewEvent::DECK_CLICKED, true);
    dispatchEvent(event);
}

void GameFieldDeckView::onPileTouch() {
    // Ends the spotlight and puts back the shadow alpha saved when it was shown.
    if (topCardSelection_) {
        topCardSelection_->setTarget(nullptr);
        topCardSelection_->setShadowAlpha(topCardSelectionLastShadowAlpha_);
    }
    // The slot is emptied before the call, so the callback may set up a new selection without
    // having it wiped. The click event follows the callback.
    auto callback = std::move(topCardSelectionCallback_);
    topCardSelectionCallback_ = nullptr;
    if (callback) callback();
    StarlingGameViewEvent event(GameViewEvent::DECK_OPENED_CARD_CLICKED, true);
    dispatchEvent(event);
}

void GameFieldDeckView::showDeckCardSelection(std::function<void()> callback, double customAlpha) {
    topCardSelectionCallback_ = std::move(callback);
    // Saved before the custom value is applied, since onPileTouch() restores it. NaN means that
    // the current alpha is kept; other values are clamped, so 1.5 becomes 1.
    topCardSelectionLastShadowAlpha_ = topCardSelection_->shadowAlpha();
    if (!std::isnan(customAlpha)) topCardSelection_->setShadowAlpha(std::clamp(customAlpha, 0.0, 1.0));
    topCardSelection_->setTarget(openedContainer_);
}

void GameFieldDeckView::lock(bool value) {
    isLocked_ = value;
    backsContainer_->setUseHandCursor(!value);
    for (const auto& back : deckBacks_) back->setUseHandCursor(!value);
}

void GameFieldDeckView::destroy() {
    // Makes a second call harmless. Everything below runs before the base destroy(), while the
    // children and their listeners are still in place.
    if (destroyInvoked()) return;
    killTweensOf(this);
    for (const auto& back : std::vector<std::shared_ptr<display::DisplayObject>>(deckBacks_)) {
        killTweensOf(back.get());
        auto listener = backListeners_.find(back.get());
        if (listener != backListeners_.end()) back->removeEventListener(listener->second);
    }
    backListeners_.clear();
    if (timers_)
        for (const auto& [back, id] : pendingStarts_) timers_->clear(id);
    pendingStarts_.clear();
    for (const auto& sprite : openedDeckCards_) killTweensOf(sprite.get());
    if (topCardSelection_) topCardSelection_->destroy();
    preparedCards_.clear();
    if (pileListener_) openedContainer_->removeEventListener(pileListener_);
    pileListener_ = 0;
    topCardSelectionCallback_ = nullptr;
    // Callbacks still waiting are dropped, not called: after destroy() an unfinished arrival
    // reports neither success nor failure.
    cardsFromSMAnimationCount_ = 0;
    cardsFromSMAnimationLastFailCallback_ = nullptr;
    DestroyableSprite::destroy();
}

}  // namespace game
