/*
 * Deals cards from the end of a shuffled pack and refills it as soon as the last card is taken, so
 * it is not left empty between calls.
 */
#include "game_management/levels/CardsDeck.h"

#include <algorithm>

#include "game_management/game/core/cards/Card.h"

namespace game {

CardsDeck::CardsDeck(runtime::IRandomSource& random) : random_(random) { refill(); }

void CardsDeck::refill() {
    cards_.clear();
    for (uint32_t suit : CardSuit::values())
        for (uint32_t value : CardValue::VALUES()) cards_.push_back({suit, value});
    runtime::shuffle(cards_, random_);
}

SuitValue CardsDeck::nextCard() {
    if (cards_.empty()) refill();
    SuitValue card = cards_.back();
    cards_.pop_back();
    if (cards_.empty()) refill();
    return card;
}

std::optional<SuitValue> CardsDeck::nextCardWithValue(uint32_t value) {
    return nextCardWithValueIn({value});
}

std::optional<SuitValue> CardsDeck::nextCardWithValueIn(const std::vector<uint32_t>& values) {
    // Backwards, so the match nearest the draw end goes first; with no match the pack stays as it
    // is.
    for (size_t i = cards_.size(); i-- > 0;) {
        if (std::find(values.begin(), values.end(), cards_[i].value) == values.end()) continue;
        SuitValue card = cards_[i];
        cards_.erase(cards_.begin() + std::ptrdiff_t(i));
        if (cards_.empty()) refill();
        return card;
    }
    return std::nullopt;
}

// Goes to the draw end, so nextCard() deals this card next.
void CardsDeck::moveCardBack(uint32_t suit, uint32_t value) { cards_.push_back({suit, value}); }

}  // namespace game
