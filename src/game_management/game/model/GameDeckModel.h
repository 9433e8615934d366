#pragma once

#include <string>
#include <vector>

#include "core/utils/CryptInt.h"
#include "game_management/game/core/cards/Card.h"
#include "game_management/levels/CardsDeck.h"
#include "runtime/Json.h"

namespace game {

// The draw deck: closed cards, the open card, the cards shown before it, cards
// preset to be served next, and the making of new deck cards.
class GameDeckModel {
public:
    void prepare(CardsDeck* cardsDeck, uint32_t deckCardsCount, const runtime::Json& bonusCardsData,
                 const std::vector<uint32_t>& hardcodedDeck, const std::vector<std::string>& keyCardPosition);

    void openCard(bool forceUsualCard = false);
    void removeLastCard();
    CardPtr generateCard(bool forceUsualCard);
    void showPreviousCard(bool removeCurrent);
    void removeOpenedCard() { opened_.reset(); }
    void addCards(uint32_t count, const std::vector<CardPtr>& concrete = {});

    uint32_t cardsCount() const { return count_.value() < 0 ? 0 : uint32_t(count_.value()); }
    const CardPtr& openedCard() const { return opened_; }
    void setOpenedCard(CardPtr card);
    uint32_t shownCardsCount() const { return uint32_t(shown_.size()); }
    size_t presetCount() const { return preset_.size(); }
    int64_t keyCardPosition() const { return keyPosition_; }
    double bonusCardProbability() const { return probability_; }

private:
    CardsDeck* cardsDeck_ = nullptr;
    CryptInt count_;  // closed cards
    CardPtr opened_;
    std::vector<CardPtr> shown_;
    std::vector<CardPtr> preset_;  // served from the end
    double probability_ = 0;
    std::vector<std::pair<std::string, double>> weights_;
    int64_t keyPosition_ = -1;
};

}  // namespace game
