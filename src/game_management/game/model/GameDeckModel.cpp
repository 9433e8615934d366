/*
 * Serves the draw deck from two sources: cards preset in a list, and cards generated on demand
 * once that list is empty. The closed count is kept apart from the preset list, since most closed
 * cards have no identity until they are opened. Opening pushes the former open card onto a
 * history, which stepping back pops again. The deck must be prepared before a card is generated,
 * because generation draws from the given card source.
 */
#include "game_management/game/model/GameDeckModel.h"

#include <cmath>

#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/levels/LevelData.h"

namespace game {

namespace {
double numberOr(const runtime::Json& o, const char* key, double def) {
    if (!o.is_object()) return def;
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : def;
}
}  // namespace

void GameDeckModel::prepare(CardsDeck* cardsDeck, uint32_t deckCardsCount, const runtime::Json& bonus,
                            const std::vector<uint32_t>& hardcodedDeck, const std::vector<std::string>& keyCardPosition) {
    cardsDeck_ = cardsDeck;
    count_.setValue(std::min<uint32_t>(deckCardsCount, LevelData::MAX_DECK_CARDS));
    probability_ = numberOr(bonus, "probability", 0);
    weights_ = {{"golden_card", numberOr(bonus, "golden_card", 0)},
                {"flower_card", numberOr(bonus, "flower_card", 0)},
                {"hurricane_card", numberOr(bonus, "hurricane_card", 0)},
                {"red_hurricane_card", numberOr(bonus, "red_hurricane_card", 0)},
                {"black_hurricane_card", numberOr(bonus, "black_hurricane_card", 0)}};
    preset_.clear();
    // Presets are served from the back, so the list is read in reverse: a level deck of 5, 9 is
    // stored as 9, 5 and opens 5 first. A value the card source cannot supply is skipped.
    for (auto it = hardcodedDeck.rbegin(); it != hardcodedDeck.rend(); ++it) {
        if (auto sv = cardsDeck_->nextCardWithValue(*it)) preset_.push_back(std::make_shared<UsualCard>(nullptr, sv->suit, sv->value));
    }
    keyPosition_ = -1;
    if (!keyCardPosition.empty()) {
        // The level parser checked the form (whole numbers a <= b, in range); a
        // position set some other way that is not one gives no key card.
        const auto a = LevelData::positionNumber(keyCardPosition.front()), b = LevelData::positionNumber(keyCardPosition.back());
        // The random offset includes both ends: for positions 3 to 5 it is 0, 1 or 2, giving 3, 4
        // or 5.
        if (a && b && *a <= *b)
            keyPosition_ = int64_t(*a) + int64_t(std::trunc(double(int64_t(*b) - *a + 1) * cardsDeck_->random().nextDouble()));
    }
}

void GameDeckModel::openCard(bool force) {
    if (count_.value() > 0) count_.dec();
    if (opened_) shown_.push_back(opened_);
    if (!preset_.empty()) {
        opened_ = preset_.back();
        preset_.pop_back();
    } else {
        opened_ = generateCard(force);
    }
}

CardPtr GameDeckModel::generateCard(bool force) {
    auto plain = [this] {
        const SuitValue sv = cardsDeck_->nextCard();
        return std::make_shared<UsualCard>(nullptr, sv.suit, sv.value);
    };
    // A forced card neither counts down to the key card nor rolls for a bonus.
    if (force) return plain();
    // The key card comes out once; -1 then switches it off. A position of 2 lets two unforced
    // generated cards pass first.
    if (keyPosition_ == 0) {
        keyPosition_ = -1;
        return std::make_shared<KeyHurricaneCard>();
    }
    if (keyPosition_ > 0) --keyPosition_;
    // Opening lowers the count before generating, so the last closed card is not rolled for a
    // bonus.
    if (count_.value() != 0 && cardsDeck_->random().nextDouble() < probability_) {
        double r = cardsDeck_->random().nextDouble();
        for (const auto& [code, weight] : weights_) {
            // Weighted pick: with weights 0.5 and 0.3, a roll of 0.6 misses the first, becomes 0.1
            // and hits the second. A roll beyond the sum of the weights falls through to a plain
            // card.
            if (r < weight) return GameBonus::cardForCode(code);
            r -= weight;
        }
    }
    return plain();
}

void GameDeckModel::showPreviousCard(bool removeCurrent) {
    if (!removeCurrent && opened_) {
        // The card goes back as the next preset, so opening the deck again serves the same card.
        count_.inc();
        preset_.push_back(opened_);
    }
    opened_.reset();
    if (!shown_.empty()) {
        opened_ = shown_.back();
        shown_.pop_back();
    }
}

void GameDeckModel::removeLastCard() {
    if (count_.value() <= 0) return;
    count_.dec();
    // The front preset would be served last, so it is the one given up when presets outnumber
    // closed cards.
    if (preset_.size() > size_t(count_.value())) preset_.erase(preset_.begin());
}

void GameDeckModel::addCards(uint32_t count, const std::vector<CardPtr>& concrete) {
    // Added cards never take the deck past the largest a level may have.
    count_.setValue(std::min<int64_t>(int64_t(count_.value()) + count, LevelData::MAX_DECK_CARDS));
    // Appended at the serving end, so these come before older presets, the last of them first.
    preset_.insert(preset_.end(), concrete.begin(), concrete.end());
}

void GameDeckModel::setOpenedCard(CardPtr card) {
    // The replaced card joins the history without touching the closed count; remove it first if it
    // must not come back.
    if (opened_) shown_.push_back(opened_);
    opened_ = std::move(card);
}

}  // namespace game
