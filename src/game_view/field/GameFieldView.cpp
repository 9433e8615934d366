/*
 * Shows one round on screen by handing card sprites between four child views: the laid-out cards,
 * the deck, a layer for cards in motion and a layer for effects. Most methods take a sprite out of
 * one child, convert its position between stage and field space, start a motion and finish the job
 * in that motion's callback. Touches are gated by a counter, so each lock needs its own unlock.
 * Three hurricane flags, set by startHurricaneAnimation() and cleared by stopHurricaneAnimation(),
 * change how cards leave the field and hold back the end-of-round surpluses. Callbacks kept by
 * children hold a weak pointer and check destroyInvoked(), because an animation may end after
 * destroy() has released the children.
 */
#include "game_view/field/GameFieldView.h"

#include <algorithm>

#include "core/localization/Localization.h"
#include "screen/stage3d/StarlingUtil.h"
#include "core/utils/Random.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/FieldSounds.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/field/GameFieldAnimationsView.h"
#include "game_view/field/GameFieldCardsView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "game_view/field/GameFieldEffectsView.h"
#include "game_view/field/animations/KeyCardAnimationView.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/field/cards/behaviour/BombCardSprite.h"
#include "runtime/Json.h"

namespace game {

namespace {
void playSound(const std::string& name) {
    if (auto* sounds = ViewEnv::sounds()) sounds->play(name);
}
}  // namespace

// The order of addChild() is the drawing order: cards at index 0, deck at 1, then motion and
// effects above them. addDeckCardsFromSM() relies on the deck's index. The constructor also takes
// one lock, so the field ignores touches until a matching unlockAll().
GameFieldView::GameFieldView() {
    cards_ = std::make_shared<GameFieldCardsView>();
    addChild(cards_);
    deck_ = std::make_shared<GameFieldDeckView>();
    addChild(deck_);
    layout();
    animations_ = std::make_shared<GameFieldAnimationsView>();
    addChild(animations_);
    effects_ = std::make_shared<GameFieldEffectsView>();
    addChild(effects_);
    lockAll();
    // The watcher captures a bare this, so it has to be unregistered before the view's memory
    // goes; destroy() does it, and the destructor covers a view released without destroy().
    sizeWatch_ = ViewEnv::watchGameSize([this] { layout(); });
}

GameFieldView::~GameFieldView() { ViewEnv::unwatchGameSize(sizeWatch_); }

// Positions only the cards and the deck; the motion layer is left unmoved, so its coordinates
// match the field's own. Halves are cut to whole numbers: with a width of 1025 the cards stand at
// x 512 and the deck at 644. The null checks matter because a resize can call this at any time
// while the watch is held.
void GameFieldView::layout() {
    // The field and the deck keep the design area's arrangement; in a window
    // taller than the design shape they stand in its band across the middle.
    const double w = ViewEnv::gameWidth(), top = ViewEnv::bandTop(), h = ViewEnv::designHeight();
    if (cards_) {
        cards_->setX(float(int(0.5 * w)));
        cards_->setY(float(top + int(0.5 * h) - 30));
    }
    if (deck_) {
        deck_->setX(float(int(0.5 * w) + 132));
        deck_->setY(float(top + 600));
    }
}

// Runs fn later on behalf of this view. The view is passed as the tween target so that
// killTweensOf(this) in destroy() can find the call, and the weak pointer guards a call that still
// gets through. A callback given here is dropped, not called, once the view is gone.
void GameFieldView::delayed(double seconds, std::function<void()> fn) {
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    ViewEnv::tweens().delayedCall(
        seconds, [this, weak, fn] { if (weak.lock() && !destroyInvoked() && fn) fn(); }, static_cast<display::DisplayObject*>(this));
}

// Set-up and deal -----------------------------------------------------------------

void GameFieldView::setParallax(std::shared_ptr<LayersParallax> parallax) {
    if (cards_) cards_->setParallax(std::move(parallax));
}

void GameFieldView::prepare(const CardList& cards, const Layers& layers, uint32_t cardsInDeck, const CardPtr& openedDeckCard) {
    if (cards_) cards_->prepare(cards, layers);
    if (deck_) deck_->prepare(cardsInDeck, openedDeckCard);
}

// The deal runs in two stages, field cards first and deck second, and only the end of the second
// reports START_ANIMATION_FINISHED. If the view is destroyed between them the event is not sent.
void GameFieldView::showStartAnimation() {
    if (!cards_) return;
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    cards_->showStartAnimation([this, weak] {
        if (!weak.lock() || destroyInvoked() || !deck_) return;
        deck_->showStartAnimation([this, weak] {
            if (!weak.lock() || destroyInvoked()) return;
            dispatchViewEvent(GameViewEvent::START_ANIMATION_FINISHED);
        });
    });
}

// Locks ---------------------------------------------------------------------------

void GameFieldView::updateTouchable() { setTouchable(lockCounter_ == 0); }

// Locks nest: two lockAll() calls need two unlockAll() calls before touches return, so a hurricane
// and a tutorial can overlap without one releasing the other's lock.
void GameFieldView::lockAll() {
    ++lockCounter_;
    updateTouchable();
}

void GameFieldView::unlockAll() {
    // Stops at zero. If a surplus unlock took the counter below it, the next lockAll() would bring
    // it back to zero and leave the field touchable while locked.
    if (lockCounter_ > 0) --lockCounter_;
    updateTouchable();
}

// A plain flag, separate from the lock counter: the last call wins, so a caller that locks for a
// while must remember the earlier state, as addDeckCardsFromSM() does.
void GameFieldView::lockDeck(bool value) {
    if (deck_) deck_->lock(value);
}

void GameFieldView::lockField(bool value) {
    if (cards_) cards_->setTouchable(!value);
}

// Score popups --------------------------------------------------------------------

void GameFieldView::showScore(display::Point stagePoint, uint32_t score, uint32_t streak, int64_t animationId) {
    if (effects_) effects_->showScoreEffect(stagePoint, score, streak);
    // A negative id means there is nothing to report. Otherwise the event goes out as soon as the
    // popup is started, even when there is no effects view to draw it.
    if (animationId >= 0) dispatchViewEvent(GameViewEvent::CARD_ACTION_SHOWN, runtime::Json{{"id", uint32_t(animationId)}});
}

// Field cards ---------------------------------------------------------------------

void GameFieldView::removeCard(const CardPtr& card, const std::vector<uint32_t>& toOpen, uint32_t score, uint32_t streak,
                               int64_t animationId) {
    if (!card || !cards_ || !animations_) return;
    // A hunter or a victim does not leave alone: its sprite goes to the motion layer and waits
    // there for its partner, with its score, streak and id kept in hunter_ or victim_.
    const bool hunter = isA<HunterCard>(card), victim = isA<VictimCard>(card);
    if (hunter || victim) {
        CardSpritePtr sprite = cards_->getCardById(card->id());
        if (sprite) {
            PairCard record;
            // Stored in field space, which the motion layer shares; checkHunterVictim() converts
            // it back to stage space for the popups.
            record.point = toField(cards_->getCardGlobalPosition(*card));
            record.score = score;
            record.streak = streak;
            record.animationId = animationId;
            if (hunter) {
                animations_->setHunter(sprite, record.point);
                hunter_ = record;
            } else {
                animations_->setVictim(sprite, record.point);
                victim_ = record;
            }
            // Cards freed by either half are gathered here and stay locked until the pair's
            // animation ends, so they do not open under sprites that are still on show.
            pairToOpen_.insert(pairToOpen_.end(), toOpen.begin(), toOpen.end());
        } else {
            // With no sprite there is no animation to wait for, so the cards beneath must be
            // unlocked now or they would stay shut.
            cards_->unlockCards(toOpen);
        }
    } else {
        cards_->removeCard(card->id(), toOpen);
    }
    checkHunterVictim(streak);
}

// Called after each removal, but goes on only once the motion layer is ready and both records are
// present. It uses animations_ unchecked, relying on removeCard() to have tested it.
void GameFieldView::checkHunterVictim(uint32_t streak) {
    if (!animations_->checkHunterVictimAnimation() || !hunter_ || !victim_) return;
    // Widened before the subtraction: a streak of 0 gives -1 instead of wrapping round to
    // 4294967295.
    playSound(FieldSounds::getCardSound(int64_t(streak) - 1));
    // The records are copied and cleared before the animation starts, so the next hunter or victim
    // begins a new pair instead of overwriting one that is still playing.
    const PairCard h = *hunter_, v = *victim_;
    hunter_.reset();
    victim_.reset();
    const display::Point victimStage = toStage(v.point);
    // The hunter's popup appears at once and the victim's at the end, so the smaller streak goes
    // to the hunter whichever card was taken first. With streaks 5 for the hunter and 4 for the
    // victim, the player sees 4 and then 5.
    const uint32_t smaller = std::min(h.streak, v.streak), larger = std::max(h.streak, v.streak);
    std::vector<uint32_t> toOpen;
    toOpen.swap(pairToOpen_);
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    animations_->playHunterVictimAnimation([this, weak, v, victimStage, larger, toOpen] {
        if (!weak.lock() || destroyInvoked()) return;
        playSound(FieldSounds::SPECIAL_CARD_CROC);
        if (effects_) effects_->showExplosion(victimStage);
        if (cards_) cards_->unlockCards(toOpen);
        if (v.score > 0) showScore(victimStage, v.score, larger, v.animationId);
    });
    if (h.score > 0) showScore(toStage(h.point), h.score, smaller, h.animationId);
}

// Flies a field card to the opened pile. When a part or the sprite is missing the callback still
// runs at once, so a caller waiting on it is not left hanging.
void GameFieldView::moveFieldCardToDeck(const CardPtr& card, const std::vector<uint32_t>& toOpen, uint32_t score, uint32_t streak,
                                        std::function<void()> callback, int64_t animationId) {
    if (!card || !cards_ || !deck_ || !animations_) {
        if (callback) callback();
        return;
    }
    const display::Point start = cards_->getCardGlobalPosition(*card);
    CardSpritePtr sprite = cards_->removeCard(card->id(), toOpen);
    if (!sprite) {
        if (callback) callback();
        return;
    }
    const display::Point end = toField(deck_->deckOpenedCardPosition().pivot());
    if (bigHurricane_) dispatchViewEvent(GameViewEvent::SHAKE_BACKGROUND, true);
    sprite->setOverlayVisible(false);
    // Registers the sprite as the card in flight. Until it lands, takeFlyingCard() can claim it
    // for a bomb or a seal, and an undo must withdraw it with forgetPreparedCard().
    deck_->prepareCard(sprite);
    if (!sprite->isUpTurned()) sprite->open();
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    // Held weakly so that the callback does not keep alive a sprite that something else has taken
    // and released during the flight.
    std::weak_ptr<CardSprite> held = sprite;
    animations_->dropCard(sprite, toField(start), end, [this, weak, held, callback] {
        // Runs before the check that the view still exists, so the caller hears of the landing
        // even after destroy(). Callbacks passed in must therefore guard their own access to the
        // view.
        if (callback) callback();
        if (!weak.lock() || destroyInvoked() || !deck_) return;
        if (auto s = held.lock()) deck_->showPreparedCard(s);
    });
    // Shown where the card left the field, at the start of the flight and not on landing.
    if (score > 0) showScore(start, score, streak, animationId);
}

void GameFieldView::showLuckyCard(const CardPtr& card, const std::vector<uint32_t>& toOpen, std::function<void()> callback) {
    if (!card || !cards_ || !animations_) {
        if (callback) callback();
        return;
    }
    const display::Point home = cards_->getCardGlobalPosition(*card);
    CardSpritePtr sprite = cards_->removeCard(card->id(), toOpen);
    if (!sprite) {
        if (callback) callback();
        return;
    }
    animations_->showLuckyCard(sprite, toField(home), std::move(callback));
}

void GameFieldView::showWrongCard(const CardPtr& card) {
    if (card && cards_) cards_->showWrongCard(card->id());
}

void GameFieldView::updateCard(const CardPtr& card) {
    if (card && cards_) cards_->updateCard(card);
}

void GameFieldView::showMissedTurns(const CardList& cards) {
    if (cards_) cards_->showMissedTurns(cards);
    if (deck_) deck_->showMissedTurns(cards);
}

void GameFieldView::upturnAllCards() {
    if (cards_) cards_->flipOverAllCards();
}

// Special cards -------------------------------------------------------------------

CardSpritePtr GameFieldView::takeFlyingCard(display::Point& start) {
    // Finds the card that will strike a bomb or a seal and sets start to its place in field space.
    // A card still flying to the pile comes first, then the deck's top card; if neither exists the
    // result is null but start still holds the deck's origin.
    if (!deck_) return nullptr;
    if (CardSpritePtr flying = deck_->removePreparedCard()) {
        // It lives in the motion view, which shares the field's space.
        start = {flying->x(), flying->y()};
        return flying;
    }
    const display::Point inDeck = deck_->localToGlobal({0, 0});
    CardSpritePtr top = deck_->removeTopCard();
    if (top) start = toField(deck_->localToGlobal({top->x(), top->y()}));
    else start = toField(inDeck);
    return top;
}

void GameFieldView::unlockTimerCard(const CardPtr& card, const std::vector<uint32_t>& toOpen) {
    if (!card || !cards_ || !animations_) return;
    CardSpritePtr bomb = cards_->getCardById(card->id());
    if (!bomb) {
        cards_->unlockCards(toOpen);
        return;
    }
    // Read before removeCard() takes the bomb out of the cards view, as its stage position depends
    // on where it hangs.
    const display::Point timerPoint = toField(origin(*bomb));
    // Removed without toOpen on purpose: the cards beneath are unlocked separately, at once in a
    // hurricane and otherwise when the striking card has done its work.
    cards_->removeCard(card->id());
    // In a hurricane no single card was played at the bomb, so nothing is taken from the deck and
    // the bomb just leaves.
    if (bigHurricane_ || colorHurricane_) {
        animations_->removeCardFromField(bomb, timerPoint);
        cards_->unlockCards(toOpen);
        return;
    }
    display::Point start;
    CardSpritePtr flying = takeFlyingCard(start);
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    auto container = animations_->unlockTimerCard(flying, bomb, start, timerPoint, [this, weak, toOpen] {
        if (!weak.lock() || destroyInvoked() || !cards_) return;
        cards_->unlockCards(toOpen);
    });
    if (effects_ && container) effects_->showFlyEffect(container, 1);
}

void GameFieldView::unlockSealedCard(const CardPtr& card, uint32_t score, uint32_t streak, int64_t animationId) {
    // Takes off only the seal; the card itself stays on the field, which is why nothing beneath it
    // is unlocked here.
    if (!card || !cards_ || !animations_) return;
    CardSpritePtr sealed = cards_->getCardById(card->id());
    if (!sealed) return;
    const display::Point at = origin(*sealed);
    double delay = 0;
    if (bigHurricane_ || colorHurricane_) {
        animations_->removeCardOverlay(sealed);
    } else {
        display::Point start;
        CardSpritePtr flying = takeFlyingCard(start);
        auto container = animations_->unlockSealedCard(flying, sealed, start, toField(at));
        if (effects_ && container) effects_->showFlyEffect(container, 1);
        // Must be read after unlockSealedCard() has started the flight, since it is the latest
        // flight's length. It holds the popup back until the striking card arrives.
        delay = animations_->lastFlyDuration;
    }
    if (score == 0) return;
    if (delay <= 0) showScore(at, score, streak, animationId);
    else delayed(delay, [this, at, score, streak, animationId] { showScore(at, score, streak, animationId); });
}

void GameFieldView::unlockLockedCard(const CardPtr& card, uint32_t score, uint32_t streak, int64_t animationId) {
    if (!card || !cards_ || !animations_) return;
    CardSpritePtr locked = cards_->getCardById(card->id());
    if (!locked) return;
    const display::Point at = origin(*locked);
    // During a key hurricane the locked cards are collected in one shared key animation, which
    // stopHurricaneAnimation() starts. The popup waits for that animation to reach this card.
    if (keyHurricane_) {
        std::weak_ptr<display::DisplayObject> weak = weak_from_this();
        animations_->keyCardAnimation().addLockedCard(locked, toField(at), [this, weak, at, score, streak, animationId] {
            if (!weak.lock() || destroyInvoked()) return;
            if (score > 0) showScore(at, score, streak, animationId);
        });
        return;
    }
    animations_->removeCardOverlay(locked);
    if (score > 0) showScore(at, score, streak, animationId);
}

// Handles a booster by the card's kind: a sealed card loses its overlay and stays, a remover or
// locked card flies to the deck under a lock, and other kinds leave the field. The cards beneath
// are unlocked at once in all three cases.
void GameFieldView::unlockSpecialCardByBooster(const CardPtr& card, const std::vector<uint32_t>& toOpen, uint32_t score,
                                               uint32_t streak, int64_t animationId) {
    if (!card || !cards_ || !animations_) return;
    CardSpritePtr sprite = cards_->getCardById(card->id());
    if (!sprite) return;
    const display::Point at = origin(*sprite);
    if (card->kind() == CardKind::SealedCard) {
        animations_->removeCardOverlay(sprite);
    } else if (card->kind() == CardKind::RemoverCard || card->kind() == CardKind::LockedCard) {
        lockAll();
        std::weak_ptr<display::DisplayObject> weak = weak_from_this();
        // Passes no cards to open and a score of 0 because both are dealt with at the end of this
        // method; passing them here as well would show the score twice.
        moveFieldCardToDeck(card, {}, 0, 0, [this, weak] {
            if (weak.lock()) unlockAll();
        });
    } else {
        cards_->removeCard(card->id());
        animations_->removeCardFromField(sprite, toField(at));
    }
    cards_->unlockCards(toOpen);
    if (score > 0) showScore(at, score, streak, animationId);
}

// Deck ----------------------------------------------------------------------------

void GameFieldView::openDeckCard(uint32_t cardsLeft, const CardPtr& card, std::function<void()> callback, bool lockUndo) {
    if (!deck_) {
        if (callback) callback();
        return;
    }
    // Undo is barred while the card turns over and is allowed again before the caller's callback
    // runs, so that callback already finds it unlocked.
    if (lockUndo) dispatchViewEvent(GameViewEvent::LOCK_UNDO);
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    deck_->openCard(cardsLeft, card, [this, weak, callback, lockUndo] {
        if (weak.lock() && !destroyInvoked() && lockUndo) dispatchViewEvent(GameViewEvent::UNLOCK_UNDO);
        if (callback) callback();
    });
}

void GameFieldView::moveDeckCardToField(const CardPtr& card, const std::vector<uint32_t>& toClose) {
    if (!card || !deck_ || !animations_ || !cards_) return;
    display::Point start;
    // The card being undone may lie on the pile or still be in flight in the motion layer, so both
    // are searched. If neither has it, nothing moves.
    CardSpritePtr sprite = deck_->removeCard(card->id());
    if (sprite) {
        start = deck_->deckOpenedCardPosition().pivot();
    } else {
        sprite = animations_->getCardById(card->id());
        if (!sprite) return;
        start = animations_->localToGlobal({sprite->x(), sprite->y()});
        // Still on its way to the pile: it is no longer the flying card a later
        // bomb or seal would take, else that would take the restored card off the field.
        deck_->forgetPreparedCard(sprite);
    }
    // Both start and end are in stage space here, whereas dropCard() is given field-space points.
    const display::Point end = cards_->getCardGlobalPosition(*card);
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    std::weak_ptr<CardSprite> held = sprite;
    // The card rejoins the cards view, and the cards in toClose are shut again, only when the
    // return flight ends.
    animations_->reverseDropCard(sprite, start, end, card->rotate(), [this, weak, held, card, toClose] {
        if (!weak.lock() || destroyInvoked() || !cards_) return;
        cards_->restoreCard(card, held.lock(), toClose);
    });
}

void GameFieldView::addDeckCards(uint32_t count, std::function<void()> callback) {
    if (deck_) deck_->addCards(count, std::move(callback));
    else if (callback) callback();
}

void GameFieldView::addDeckCardsFromSM(const std::vector<std::shared_ptr<display::DisplayObject>>& backs,
                                       const std::shared_ptr<display::DisplayObjectContainer>& container) {
    if (!deck_) return;
    // Remembered because the deck's lock is a flag and not a count: without it, the end of this
    // animation would unlock a deck that someone else had locked.
    const bool wasLocked = deck_->isLocked();
    lockDeck(true);
    // Moves the deck into the caller's container while keeping its place on screen, so the
    // incoming backs and the deck share one parent.
    if (container) StarlingUtil::addInSamePlace(deck_, *container);
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    auto done = [this, weak, wasLocked] {
        if (!weak.lock() || destroyInvoked() || !deck_) return;
        // Index 1 puts the deck back between the cards and the motion layer, the order the
        // constructor set up; a higher index would draw it over flying cards.
        StarlingUtil::addInSamePlace(deck_, *this, 1);
        if (!wasLocked) lockDeck(false);
    };
    deck_->addCardsFromSM(backs, done, done);
}

void GameFieldView::removeDeckCard(uint32_t cardsLeft) {
    if (!deck_) return;
    // Taken before the removal, so the effect appears where the removed card was and not where the
    // deck's last card is afterwards.
    const display::Point p = deck_->deckBackCardPosition().pivot();
    deck_->removeDeckCard(cardsLeft);
    if (effects_) effects_->showRemoverEffect(p);
}

void GameFieldView::removeBonusDeckCard() {
    if (!deck_) return;
    const display::Point p = deck_->deckOpenedCardPosition().pivot();
    deck_->removeBonusDeckCard();
    if (effects_) effects_->showExplosion(p);
    dispatchViewEvent(GameViewEvent::REMOVE_BONUS_CARD);
}

void GameFieldView::showFlowerBlossomAnimation(uint32_t cardsInDeck, const CardPtr& openedCard) {
    // No callback is given, so the bonus card's removal and the newly opened card do not wait for
    // the added cards.
    addDeckCards(cardsInDeck);
    removeBonusDeckCard();
    if (deck_ && openedCard)
        if (CardSpritePtr sprite = CardSpriteFactory::createCardSprite(openedCard)) deck_->showCard(sprite);
}

// Announces a bonus card with either a lesson or a short title, then may let the player choose
// from the deck. The callback marks the end of the whole chain; it runs at once when there is
// nothing to show.
void GameFieldView::showBonusCardOverlay(const CardPtr& card, bool showTutorial, bool showSelection, std::function<void()> callback) {
    if (!card) {
        if (callback) callback();
        return;
    }
    // The wild card lands with no title (nor lesson, nor choice of a deck card):
    // the field takes taps again at once.
    if (card->kind() == CardKind::WildCard) {
        if (callback) callback();
        return;
    }
    // The title of the card's kind; a kind without one shows none.
    const std::string titleKey = "game_" + card->toString() + "_title";
    const std::string title = loc(titleKey);
    if (title.empty()) {
        if (callback) callback();
        return;
    }
    const bool golden = card->kind() == CardKind::BonusGoldenCard;
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    // The lesson takes precedence over the title. It locks the field at once, before the
    // half-second wait, so no tap gets in ahead of the text.
    if (showTutorial && card->kind() != CardKind::KeyHurricaneCard && card->kind() != CardKind::WildCard) {
        lockAll();
        delayed(0.5, [this, weak, card, golden, callback] {
            // The opened card is hidden while the lesson is up, since the overlay receives the
            // card and its position; the overlay's callback shows it again.
            if (deck_) deck_->openedCardVisible(false);
            BonusLearningTextData data;
            data.card = card;
            data.position = deck_ ? deck_->deckOpenedCardPosition().pivot() : display::Point();
            data.callback = [this, weak, golden, callback] {
                if (!weak.lock() || destroyInvoked()) return;
                if (deck_) deck_->openedCardVisible(true);
                unlockAll();
                // A golden card has no deck choice, so its callback runs directly; for other kinds
                // the callback is handed on to the selection.
                if (!golden && deck_) deck_->showDeckCardSelection(callback);
                else if (callback) callback();
            };
            StarlingGameOverlayEvent event(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT, data);
            dispatchEvent(event);
        });
        return;
    }
    if (showSelection) lockAll();
    TitleTextData data;
    data.text = title;
    data.isLongText = false;
    data.sound = golden ? FieldSounds::BONUS_CARD_GOLDEN_MASK : FieldSounds::BONUS_CARD_FOUND_SFX;
    data.callback = [this, weak, golden, showSelection, callback] {
        if (!weak.lock() || destroyInvoked()) return;
        unlockAll();
        if (showSelection && !golden && deck_) deck_->showDeckCardSelection(callback, 0);
        else if (callback) callback();
    };
    StarlingGameOverlayEvent event(GameOverlayEvent::SHOW_TITLE_TEXT, data);
    dispatchEvent(event);
}

// Hurricanes ----------------------------------------------------------------------

void GameFieldView::startHurricaneAnimation(const CardPtr& card) {
    lockAll();
    // Only the black and red bonus hurricanes count as colour hurricanes. Any other card, or none,
    // sets bigHurricane_, so a key hurricane has both bigHurricane_ and keyHurricane_ set.
    colorHurricane_ = card && (card->kind() == CardKind::BonusBlackHurricaneCard || card->kind() == CardKind::BonusRedHurricaneCard);
    bigHurricane_ = !colorHurricane_;
    keyHurricane_ = card && card->kind() == CardKind::KeyHurricaneCard;
}

void GameFieldView::prepareKeyHurricane() {
    if (!deck_ || !animations_) return;
    const display::Point pile = deck_->deckOpenedCardPosition().pivot();
    // Lifts the key card off the pile into the key animation. This has to happen before
    // stopHurricaneAnimation(), which plays that animation only if it has been prepared.
    CardSpritePtr key = deck_->removeTopCard();
    animations_->keyCardAnimation().prepare(key, pile);
}

void GameFieldView::stopHurricaneAnimation() {
    unlockAll();
    // Cleared before the deferred surpluses are shown below; with a flag still set,
    // showSurpluses() would just put them off again.
    bigHurricane_ = colorHurricane_ = keyHurricane_ = false;
    if (animations_ && animations_->hasKeyCardAnimation() && animations_->keyCardAnimation().isPrepared()) {
        KeyCardAnimationView& key = animations_->keyCardAnimation();
        const double t = key.playAnimation();
        if (effects_ && key.flyContainer()) effects_->showFlyEffect(key.flyContainer(), t);
    }
    if (deferredSurpluses_) {
        // Moved to locals and the members cleared first, because showSurpluses() may run the
        // callback immediately, and that callback could come back into this view.
        auto surpluses = *deferredSurpluses_;
        auto callback = std::move(deferredSurplusesCallback_);
        deferredSurpluses_.reset();
        deferredSurplusesCallback_ = nullptr;
        showSurpluses(surpluses, std::move(callback));
    }
}

// End of the round ----------------------------------------------------------------

void GameFieldView::showSurpluses(const std::optional<std::vector<uint32_t>>& surpluses, std::function<void()> callback) {
    // The round can end while a hurricane is still removing cards. The request is then kept for
    // stopHurricaneAnimation(); a later request replaces an earlier one, callback included.
    if (bigHurricane_ || colorHurricane_) {
        deferredSurpluses_ = surpluses;
        deferredSurplusesCallback_ = std::move(callback);
        return;
    }
    lockDeck(true);
    // Popups start after one second and follow at gaps that shrink by 7.5 percent. Three surpluses
    // appear at 1, 1.6 and 2.155 seconds, and t ends near 2.67, when the callback runs. An empty
    // list still waits one second; no list at all leaves t at 0 and calls back at once.
    double t = 0, gap = 0.6;
    if (surpluses) {
        t = 1;
        for (std::size_t i = 0; i < surpluses->size(); ++i) {
            const uint32_t surplus = (*surpluses)[i];
            delayed(t, [this, i, surplus] { showSurplus(int(i), surplus); });
            t += gap;
            gap *= 0.925;
        }
    }
    if (effects_) effects_->showFirework(t);
    if (!callback) return;
    if (t <= 0) callback();
    else delayed(t, std::move(callback));
}

void GameFieldView::showSurplus(int index, uint32_t surplus) {
    // Indexes start at 0 while the sound and the popup count from 1, so the first surplus passes 1
    // to both.
    playSound(FieldSounds::getCardSound(index + 1));
    if (!deck_) return;
    const display::Point p = deck_->showSurplus(index);
    if (effects_) effects_->showSurplusEffect(p, surplus, uint32_t(index + 1));
    dispatchViewEvent(GameViewEvent::SURPLUS_ANIMATION_SHOWN);
}

void GameFieldView::showGoodGame(uint32_t bonus, std::function<void()> callback) {
    // The centre of the game area, 30 lower, is computed in field space and converted, as the
    // effect takes a stage point.
    const display::Point p = toStage({float(ViewEnv::gameWidth() / 2), float(ViewEnv::gameHeight() / 2 + 30)});
    if (effects_) effects_->showGoodGameEffect(p, bonus);
    dispatchViewEvent(GameViewEvent::GOOD_GAME_BONUS_SHOWN);
    if (callback) delayed(1.4, std::move(callback));
}

void GameFieldView::showLooseOnBomb(const CardPtr& bombCard, std::function<void()> callback) {
    CardSpritePtr sprite = bombCard && cards_ ? cards_->getCardById(bombCard->id()) : nullptr;
    // Casting a null sprite gives null too, so a missing card and a card that is not a bomb both
    // fall through to the plain losing animation.
    auto* bomb = dynamic_cast<BombCardSprite*>(sprite.get());
    if (!bomb) {
        showLooseAnimation(std::move(callback));
        return;
    }
    // Fixed now, 50 above the sprite's origin, because the sprite is gone by the time the
    // explosion needs the point.
    const display::Point p = toField(sprite->localToGlobal({0, -50}));
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    std::weak_ptr<CardSprite> held = sprite;
    // Three steps run in turn: the timer runs out, the bomb explodes, and the remaining cards
    // fall. The caller's callback goes to the last step, so it does not run if the view is
    // destroyed on the way.
    bomb->showTimerOut([this, weak, held, p, callback] {
        if (!weak.lock() || destroyInvoked()) return;
        if (auto s = held.lock()) {
            if (cards_) cards_->removeCard(s->id());
            s->removeFromParent(true);
        }
        if (!effects_) {
            showLooseAnimation(callback);
            return;
        }
        effects_->showBombExplosion(p, [this, weak, callback] {
            if (!weak.lock() || destroyInvoked()) return;
            showLooseAnimation(callback);
        });
    });
}

void GameFieldView::showLooseAnimation(std::function<void()> callback) {
    playSound(FieldSounds::fallingSound(Random::nextDouble()));
    // The cards and the deck fall together, but only the cards report the end.
    if (cards_) cards_->showLooseAnimation(std::move(callback));
    else if (callback) callback();
    if (deck_) deck_->showLooseAnimation();
}

// Queries -------------------------------------------------------------------------

std::vector<ViewComponentData> GameFieldView::cardsPositions(const CardList& cards) const {
    // Field positions come first and deck positions are appended, so the result need not follow
    // the order of the cards passed in.
    std::vector<ViewComponentData> out;
    if (cards_) out = cards_->cardsPositions(cards);
    if (deck_) {
        auto more = deck_->cardsPositions(cards);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

ViewComponentData GameFieldView::deckOpenedCardPosition() const {
    return deck_ ? deck_->deckOpenedCardPosition() : ViewComponentData::create(*this);
}

ViewComponentData GameFieldView::deckLastCardPosition() const {
    return deck_ ? deck_->deckBackCardPosition() : ViewComponentData::create(*this);
}

void GameFieldView::getCardsLayerOffset(int layer, display::Point& out) const {
    // Without a cards view out is left as it was, so the caller should give it a starting value.
    if (cards_) cards_->getLayerOffset(layer, out);
}

void GameFieldView::destroy() {
    if (destroyInvoked()) return;
    ViewEnv::unwatchGameSize(sizeWatch_);
    // Cancels the pending delayed() calls before the children they would use are released.
    killTweensOf(this);
    if (cards_) cards_->destroy();
    if (deck_) deck_->destroy();
    if (animations_) animations_->destroy();
    if (effects_) effects_->destroy();
    // Released pointers become null, which the checks at the head of the other methods test, so a
    // late call does nothing or just runs its callback.
    cards_.reset();
    deck_.reset();
    animations_.reset();
    effects_.reset();
    deferredSurpluses_.reset();
    deferredSurpluses_ = std::nullopt;
    // Dropped without being called; this also frees whatever the callback had captured.
    deferredSurplusesCallback_ = nullptr;
    hunter_.reset();
    victim_.reset();
    pairToOpen_.clear();
    DestroyableSprite::destroy();
}

}  // namespace game
