/*
 * Holds the cards lying on the field and keeps their covering locks in step as cards leave and
 * return. Preparation deals, lets the caller alter the cards, wires up timers and only then stores
 * a sorted copy; removal and its undo afterwards work on that copy. Lookups and searches read the
 * same list, and the round's start, pause and stop are passed on to its cards.
 */
#include "game_management/game/model/GameFieldModel.h"

#include <algorithm>

#include "game_management/game/core/boosters/Booster.h"

namespace game {

// Sorts by a pair: the negated layer, then 0 for a plain card and 1 for other kinds. Layer numbers
// 3 and 1 become keys -2 and 0, so the higher layer leads. The stable sort keeps the existing
// order among equal cards.
void GameFieldModel::sortByLayer(CardList& cards, const Layers& layers) {
    const LayerIndex index(layers);
    std::vector<std::pair<std::pair<int, int>, CardPtr>> keyed;
    keyed.reserve(cards.size());
    for (const auto& card : cards) {
        const int layer = int(index.layerNumberOf(card->id())) - 1;  // -1: in no layer, goes last
        keyed.push_back({{-layer, card->kind() == CardKind::UsualCard ? 0 : 1}, card});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < cards.size(); ++i) cards[i] = std::move(keyed[i].second);
}

void GameFieldModel::prepare(CardsDeck& cardsDeck, CardList& cards, const Layers& layers,
                             const std::vector<GenerationRulePtr>& rules, const DeckModifier& deckModifier,
                             ExpiryHandler onBomb, ExpiryHandler onRemover, Clocks clocks) {
    GenerateRulesApplier::applyRules(cardsDeck, cards, layers, rules);
    if (deckModifier) deckModifier(cards);
    // Timers are attached only after the rules and the modifier have run, since both may put
    // different cards into the list.
    for (auto& card : cards) {
        auto timer = std::dynamic_pointer_cast<TimerCard>(card);
        if (!timer) continue;
        timer->attach(clocks.clock, clocks.timers, clocks.sounds);
        if (isA<BombCard>(card) && onBomb) timer->onTimerFinished(onBomb);
        if (isA<RemoverCard>(card) && onRemover) timer->onTimerFinished(onRemover);
    }
    // The caller's list keeps its dealt order; only the stored copy is sorted.
    cards_ = cards;
    sortByLayer(cards_, layers);
}

std::vector<uint32_t> GameFieldModel::removeCard(const CardPtr& card) {
    std::vector<uint32_t> uncovered;
    // Matched by pointer, not id. A card that is not on the field changes nothing and uncovers
    // nothing.
    auto it = std::find(cards_.begin(), cards_.end(), card);
    if (it == cards_.end()) return uncovered;
    cards_.erase(it);
    for (auto& other : cards_) {
        if (!other->isLockedBy(card->id())) continue;
        other->removeLockBy(card->id());
        // A card under two others is reported only when the second of them goes.
        if (!other->isLocked()) uncovered.push_back(other->id());
    }
    return uncovered;
}

std::vector<uint32_t> GameFieldModel::undoRemoveCard(const CardPtr& card) {
    std::vector<uint32_t> covered;
    for (auto& other : cards_) {
        // Asks about past locks, because removal has already deleted the current one. A card is
        // reported even if something else still covers it.
        if (!other->wasLockedBy(card->id())) continue;
        other->addLockBy(card->id());
        covered.push_back(other->id());
    }
    cards_.push_back(card);
    return covered;
}

CardPtr GameFieldModel::getCardById(uint32_t id) const {
    // Quick guess that id n sits at index n - 1. Sorting and removals can break that, so the id is
    // checked and a full scan follows on a miss.
    if (id >= 1 && id <= cards_.size() && cards_[id - 1]->id() == id) return cards_[id - 1];
    for (const auto& card : cards_)
        if (card->id() == id) return card;
    return nullptr;
}

std::vector<CardPtr> GameFieldModel::findOpenedCardsWithRule(const std::function<bool(const Card&)>& rule, uint32_t count) const {
    std::vector<CardPtr> found;
    for (const auto& card : cards_) {
        if (card->isLocked() || !rule(*card)) continue;
        found.push_back(card);
        if (count != 0 && found.size() >= count) break;
    }
    return found;
}

bool GameFieldModel::checkIsCardSpecialById(uint32_t id) const {
    auto card = getCardById(id);
    return card && card->isSpecial();
}

void GameFieldModel::prepareCardsForBooster(const Booster& booster) {
    for (auto& card : cards_) card->prepareForBooster(booster);
}

void GameFieldModel::onStart() {
    for (auto& card : cards_)
        if (auto timer = std::dynamic_pointer_cast<TimerCard>(card)) timer->startTicking();
}

void GameFieldModel::pause() {
    for (auto& card : cards_) card->pause();
}

void GameFieldModel::unpause() {
    for (auto& card : cards_) card->unpause();
}

void GameFieldModel::stop() {
    // The cards stay in the list here; destroy is what empties it, and a repeated destroy then has
    // nothing to do.
    for (auto& card : cards_) card->onFinish();
}

void GameFieldModel::destroy() {
    for (auto& card : cards_) card->destroy();
    cards_.clear();
}

}  // namespace game
