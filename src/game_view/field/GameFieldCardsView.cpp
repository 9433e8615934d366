/*
 * Keeps the sprites of the field's cards in layer containers and animates them there. prepare()
 * builds sprites and containers and records each card's layer, and showStartAnimation() then deals
 * the cards from the places they were given. removeCard() takes a sprite out of the list but keeps
 * its layer on record, which is how restoreCard() can later put the card back in the same
 * container. Parallax changes move whole containers, so a card's own coordinates remain its place
 * in the level.
 */
#include "game_view/field/GameFieldCardsView.h"

#include <algorithm>
#include <cmath>

#include "core/logger/Log.h"
#include "core/utils/Random.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/StableOrder.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "graphics/parallax/Parallax.h"

namespace game {

GameFieldCardsView::GameFieldCardsView() = default;

// Covers a view that dies without destroy(). After destroy() the parallax is already null and
// nothing is left to do here.
GameFieldCardsView::~GameFieldCardsView() {
    if (parallax_ && parallaxListener_) parallax_->removeEventListener(parallaxListener_);
}

// Replaces the old parallax, and null just detaches it. The view must already be owned by a
// shared_ptr, or the weak reference stays empty and changes are ignored. Only prepare() tells the
// parallax how many layers there are, so set it before that call.
void GameFieldCardsView::setParallax(std::shared_ptr<LayersParallax> parallax) {
    if (parallax_ && parallaxListener_) parallax_->removeEventListener(parallaxListener_);
    parallaxListener_ = 0;
    parallax_ = std::move(parallax);
    if (!parallax_) return;
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    parallaxListener_ = parallax_->addEventListener(Parallax::CHANGE, [this, weak](runtime::Event&) {
        if (weak.lock()) applyParallax();
    });
}

void GameFieldCardsView::applyParallax() {
    if (!parallax_) return;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        // The current position goes in as the starting value, so a coordinate the parallax leaves
        // untouched keeps the layer where it is.
        display::Point offset(layers_[l]->x(), layers_[l]->y());
        parallax_->getLayerOffset(int(l), offset);
        layers_[l]->setX(offset.x);
        layers_[l]->setY(offset.y);
    }
}

void GameFieldCardsView::prepare(const CardList& cards, const Layers& layers) {
    for (const CardPtr& card : cards) {
        CardSpritePtr sprite = CardSpriteFactory::createCardSprite(card);
        if (!sprite) {
            Log::w("GameFieldCardsView", std::string("no sprite for a card of kind ") + (card ? card->typeName() : "none"));
            continue;
        }
        // Named by the card's id, so that a scripted run or a test can tap it.
        sprite->setName("card_" + std::to_string(card->id()));
        sprite->setVisible(false);
        // Starts as a direct child of the view and moves into a container below if a layer lists
        // its id. An id listed in two layers ends up in the later one, both on screen and in
        // layerOf_.
        addChild(sprite);
        cards_.push_back(sprite);
        for (std::size_t l = 0; l < layers.size(); ++l) {
            if (layers_.size() <= l) {
                auto container = std::make_shared<display::Sprite>();
                // Inserting at the bottom puts each further layer beneath the earlier ones and
                // beneath the cards that have no layer. Three layers end up in the order 2, 1, 0
                // from the bottom up.
                addChildAt(container, 0);
                layers_.push_back(container);
            }
            const auto& ids = layers[l];
            if (std::find(ids.begin(), ids.end(), sprite->id()) != ids.end()) {
                layers_[l]->addChild(sprite);
                layerOf_[sprite->id()] = int(l);
            }
        }
    }
    // Layers with no cards still get their containers, so every index is valid.
    while (layers_.size() < layers.size()) {
        auto container = std::make_shared<display::Sprite>();
        addChildAt(container, 0);
        layers_.push_back(container);
    }
    if (parallax_) {
        // The count is set before the offsets are asked for layer by layer.
        parallax_->setLayersCount(int(layers.size()));
        applyParallax();
    }
}

int GameFieldCardsView::layerOf(uint32_t id) const {
    auto found = layerOf_.find(id);
    return found == layerOf_.end() ? -1 : found->second;
}

// A card without a layer belongs directly to the view, so there is a container for any id.
display::DisplayObjectContainer& GameFieldCardsView::containerOf(uint32_t id) {
    const int layer = layerOf(id);
    return layer >= 0 && layer < int(layers_.size()) ? static_cast<display::DisplayObjectContainer&>(*layers_[layer])
                                                      : static_cast<display::DisplayObjectContainer&>(*this);
}

void GameFieldCardsView::showStartAnimation(std::function<void()> callback) {
    const double start = GameAnimationConfig::START();
    const std::size_t n = cards_.size();
    // The deal grows with the number of cards up to a cap of 1.8 START. With START at 1, five
    // cards give a total of 1.25 s and a step of 0.1 s, so a card started at 0.5 s lands at 1.25
    // s. From eleven cards on the cap holds and the step shrinks instead.
    const double total = std::min(start * (0.75 + 0.1 * double(n)), start * 1.8);
    const double flight = start * 0.75;
    const double stepTime = n > 0 ? (total - flight) / double(n) : 0;
    double delay = 0;
    // The lowest layer is dealt first, and the delay keeps growing from one layer to the next.
    for (int l = int(layers_.size()) - 1; l >= 0; --l) {
        auto& container = *layers_[std::size_t(l)];
        std::vector<CardSpritePtr> layerCards;
        for (const auto& child : container.children())
            if (auto card = std::dynamic_pointer_cast<CardSprite>(child)) layerCards.push_back(card);
        // Positions closer than 0.001 count as equal and keep their order. Such a comparison is
        // not transitive, so it must not be given to std::sort. The cards are in a list of their
        // own because re-adding them below reorders the container's children.
        stableInsertionSort(layerCards, [](const CardSpritePtr& a, const CardSpritePtr& b) {
            return std::fabs(double(a->x()) - double(b->x())) >= 0.001 && a->x() < b->x();
        });
        for (const auto& card : layerCards) container.addChild(card);  // right-hand cards above
        // Even layers are dealt from left to right, odd ones from right to left. All cards of a
        // layer share one random number and so the same starting height and shape.
        const int direction = l % 2 == 0 ? 1 : -1;
        const double r = Random::nextDouble();
        if (direction < 0) std::reverse(layerCards.begin(), layerCards.end());
        for (const auto& card : layerCards) {
            delay += stepTime;
            dealCard(card, direction, r, delay);
        }
    }
    // This timer matches the last landing in position only: the swing that dealCard() adds
    // afterwards may still be going on. With no cards it still waits 0.75 START.
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    ViewEnv::tweens().delayedCall(
        total, [weak, callback] { if (weak.lock() && callback) callback(); }, static_cast<display::DisplayObject*>(this));
}

// Takes the sprite's current place and angle as the target before moving it away, so the sprite
// has to be at rest in its level place when this is called.
void GameFieldCardsView::dealCard(const CardSpritePtr& sprite, int direction, double r, double delay) {
    const double w = ViewEnv::gameWidth(), h = ViewEnv::gameHeight();
    const double flight = GameAnimationConfig::START() * 0.75;
    const double tx = sprite->x(), ty = sprite->y(), tr = sprite->rotation();
    // The start is a screen width plus 100 to the left of the target. As r goes from 0 to 1 the
    // height goes from -h/4 to h/4: with h at 800 and r at 0.75 it is 100.
    sprite->setX(float(tx - (w + 100)));
    sprite->setY(float(-h / 4 + h / 2 * r));
    sprite->setRotation(float(tr + 150 * kDegToRad * direction * r));
    sprite->setVisible(true);
    // A low r makes the card start at double size. Otherwise only its width shrinks to r, so the
    // narrowest start is a quarter of the width.
    if (r < 0.25) sprite->setScale(2);
    else sprite->setScaleX(float(r));
    // Position, scale and rotation are separate motions because their easing differs, but they
    // share delay and duration and so end together.
    Motion(sprite, flight).x(tx).ease(r < 0.5 ? tween::Ease::backOut() : tween::Ease::quadOut()).delay(delay);
    Motion(sprite, flight).y(ty).ease(tween::Ease::backIn()).delay(delay);
    Motion(sprite, flight).scaleX(1).scaleY(1).delay(delay);
    std::weak_ptr<CardSprite> weak = sprite;
    // The card lands 20 degrees off its angle and then swings elastically back to it for 0.75 s.
    Motion(sprite, flight).rotation(tr - 20 * kDegToRad * direction).delay(delay).onComplete([weak, tr] {
        if (auto s = weak.lock()) Motion(s, 0.75).rotation(tr).ease(tween::Ease::elasticOut(1, 0.4));
    });
}

void GameFieldCardsView::showWrongCard(uint32_t id) {
    if (auto sprite = getCardById(id)) sprite->shake();
}

// The sprite leaves the list before the other cards are opened, so its own id in `toOpen` would
// have no effect. Its layerOf_ entry stays for restoreCard() and getCardGlobalPosition(). It is
// detached without the `true` that destroy() passes, and the caller can hand it back to
// restoreCard().
CardSpritePtr GameFieldCardsView::removeCard(uint32_t id, const std::vector<uint32_t>& toOpen) {
    CardSpritePtr sprite = getCardById(id);
    if (sprite) {
        cards_.erase(std::find(cards_.begin(), cards_.end(), sprite));
        sprite->removeFromParent();
        sprite->onRemoved();
    }
    unlockCards(toOpen);
    return sprite;
}

// Ids without a sprite on the field are skipped and send no event. For the others the event
// follows the opening.
void GameFieldCardsView::unlockCards(const std::vector<uint32_t>& ids) {
    for (uint32_t id : ids) {
        auto sprite = getCardById(id);
        if (!sprite) continue;
        sprite->open();
        CardsViewEvent event(CardsViewEvent::CARD_OPENED, int32_t(id), true);
        dispatchEvent(event);
    }
}

void GameFieldCardsView::restoreCard(const CardPtr& card, CardSpritePtr sprite, const std::vector<uint32_t>& toClose) {
    if (!card) return;
    if (!sprite) {
        sprite = CardSpriteFactory::createCardSprite(card);
        if (!sprite) return;
        sprite->setName("card_" + std::to_string(card->id()));
    } else {
        // A returning sprite may have been left anywhere by its last animation, so place, angle
        // and touch are set again from the card.
        sprite->setX(float(card->x()));
        sprite->setY(float(card->y()));
        sprite->setRotation(float(card->rotate() * kDegToRad));
        sprite->setTouchable(true);
    }
    containerOf(card->id()).addChild(sprite);
    // It joins at the end of the list rather than at its old place, so getCardById() may have to
    // search for it. The closing loop below includes this card too.
    cards_.push_back(sprite);
    for (const auto& listed : cards_)
        if (std::find(toClose.begin(), toClose.end(), listed->id()) != toClose.end()) listed->close();
}

// Works from the card's level data rather than from a sprite, so it also answers for a card that
// has been removed.
display::Point GameFieldCardsView::getCardGlobalPosition(const Card& card) const {
    const int layer = layerOf(card.id());
    const display::DisplayObject& container =
        layer >= 0 && layer < int(layers_.size()) ? static_cast<const display::DisplayObject&>(*layers_[layer]) : *this;
    return container.localToGlobal({float(card.x()), float(card.y())});
}

// The shortcut checks the id because removals shift the list: once card 2 is gone from 1 to 5,
// card 3 sits at index 1, the guess at index 2 finds card 4, and the search takes over.
CardSpritePtr GameFieldCardsView::getCardById(uint32_t id) const {
    // Level cards are numbered from 1 in list order: look at their place first.
    if (id >= 1 && id <= cards_.size() && cards_[id - 1]->id() == id) return cards_[id - 1];
    for (const auto& sprite : cards_)
        if (sprite->id() == id) return sprite;
    return nullptr;
}

void GameFieldCardsView::updateCard(const CardPtr& card) {
    if (!card) return;
    if (auto sprite = getCardById(card->id())) sprite->update(*card);
}

void GameFieldCardsView::showMissedTurns(const CardList& cards) {
    for (const auto& sprite : cards_)
        for (const auto& card : cards)
            if (card && card->id() == sprite->id()) {
                // The break after this keeps a card listed twice from being shaken twice.
                sprite->shake();
                break;
            }
}

// A card that is in no layer is recorded with layer 0.
std::vector<ViewComponentData> GameFieldCardsView::cardsPositions(const CardList& cards) const {
    std::vector<ViewComponentData> out;
    for (const auto& sprite : cards_)
        for (const auto& card : cards)
            if (card && card->id() == sprite->id()) out.push_back(ViewComponentData::createWithParallax(*sprite, std::max(0, layerOf(sprite->id()))));
    return out;
}

// Sorts a copy, since getCardById() profits from the original order of cards_.
std::vector<CardSpritePtr> GameFieldCardsView::sortedByWholeX() const {
    std::vector<CardSpritePtr> sorted = cards_;
    stableInsertionSort(sorted, [](const CardSpritePtr& a, const CardSpritePtr& b) {
        // The difference is cut to a whole number, so cards less than one unit apart count as
        // level: 10.2 against 10.9 gives 0, while 10 against 11.5 gives -1 and comes first.
        return int(double(a->x()) - double(b->x())) < 0;
    });
    return sorted;
}

void GameFieldCardsView::flipOverAllCards() {
    const auto sorted = sortedByWholeX();
    // Also prevents a division by zero in the step below.
    if (sorted.empty()) return;
    // The starts are spread over 0.75 s whatever the number of cards: with 15 cards they are 0.05
    // s apart and the last one starts at 0.7 s.
    const double stepTime = 0.75 / double(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->flipOver(double(i) * stepTime);
}

void GameFieldCardsView::showLooseAnimation(std::function<void()> callback) {
    std::vector<CardSpritePtr> falling;
    // Only cards whose parent is a layer container fall, in order from left to right.
    for (const auto& sprite : sortedByWholeX())
        if (std::find_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l.get() == sprite->parent(); }) != layers_.end())
            falling.push_back(sprite);
    auto* key = static_cast<display::DisplayObject*>(this);
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    for (std::size_t j = 0; j < falling.size(); ++j) {
        std::weak_ptr<CardSprite> card = falling[j];
        // The sprite is looked up again when its turn comes, so one that no longer exists by then
        // is skipped.
        ViewEnv::tweens().delayedCall(0.05 * double(j), [this, weak, card] {
            auto s = card.lock();
            if (weak.lock() && s) fallCard(s);
        }, key);
    }
    // With 20 falling cards the last starts at 0.95 s and the callback comes at 1.85 s. With none
    // it comes after 0.85 s.
    ViewEnv::tweens().delayedCall(0.05 * double(falling.size()) + 0.85, [weak, callback] {
        if (weak.lock() && callback) callback();
    }, key);
}

// The fall, the spin of 180 to 540 degrees and the tumbling run side by side, each with its own
// random values.
void GameFieldCardsView::fallCard(const CardSpritePtr& sprite) {
    const double tf = GameAnimationConfig::FIELD() * 0.85;
    Motion(sprite, tf).y(sprite->y() + ViewEnv::gameHeight()).ease(tween::Ease::quadIn());
    const double sign = Random::nextBoolean() ? 1 : -1;
    const double turn = sign * (180 + 360 * Random::nextDouble()) * kDegToRad;
    Motion(sprite, tf).rotation(sprite->rotation() + turn).ease(tween::Ease::linear());
    const bool horizontal = Random::nextBoolean();
    // Gives two to four, and one more is added in the call below. A half flip takes between a
    // sixth and a third of the fall, so even three quick flips last about as long as the fall.
    const int flips = 2 + int(3 * Random::nextDouble());
    const double half = tf / (3 + 3 * Random::nextDouble());
    tumble(sprite, horizontal, flips + 1, half);
}

// One round narrows the sprite to nothing, swaps its face and widens it again, then calls itself
// with one flip fewer. Both callbacks use this view, and destroy() ends the chain by killing the
// tweens of the listed cards.
void GameFieldCardsView::tumble(const std::shared_ptr<CardSprite>& sprite, bool horizontal, int flipsLeft, double half) {
    if (flipsLeft <= 0) return;
    std::weak_ptr<CardSprite> weak = sprite;
    Motion narrow(sprite, half);
    (horizontal ? narrow.scaleX(0) : narrow.scaleY(0)).ease(tween::Ease::linear()).onComplete([this, weak, horizontal, flipsLeft, half] {
        auto s = weak.lock();
        if (!s) return;
        // The face changes at scale 0, when the card is edge-on and the swap cannot be seen.
        if (s->isUpTurned()) s->close();
        else s->open();
        Motion widen(s, half);
        (horizontal ? widen.scaleX(1) : widen.scaleY(1)).ease(tween::Ease::linear()).onComplete([this, weak, horizontal, flipsLeft, half] {
            if (auto again = weak.lock()) tumble(again, horizontal, flipsLeft - 1, half);
        });
    });
}

// For an index outside the layers `out` keeps the value the caller gave it.
void GameFieldCardsView::getLayerOffset(int layer, display::Point& out) const {
    if (layer < 0 || layer >= int(layers_.size())) return;
    out.x = layers_[std::size_t(layer)]->x();
    out.y = layers_[std::size_t(layer)]->y();
}

// Ends the pending delayed calls first, then the tweens of each listed card. Sprites handed out by
// removeCard() are no longer in the list and are left to whoever holds them.
void GameFieldCardsView::destroy() {
    if (destroyInvoked()) return;
    killTweensOf(this);
    for (const auto& sprite : cards_) {
        killTweensOf(sprite.get());
        sprite->removeFromParent(true);
    }
    cards_.clear();
    layers_.clear();
    layerOf_.clear();
    if (parallax_ && parallaxListener_) parallax_->removeEventListener(parallaxListener_);
    parallaxListener_ = 0;
    parallax_.reset();
    DestroyableSprite::destroy();
}

}  // namespace game
