/*
 * Holds the hurricane cards' matching rules that need a suit or hp check on top of the class test.
 */
#include "game_management/game/core/cards/DeckBonusCards.h"

namespace game {

bool BonusBlackHurricaneCard::couldInteractWithCard(const Card& card) const {
    auto usual = dynamic_cast<const UsualCard*>(&card);
    return usual && !CardSuit::isRed(usual->suit());
}

bool BonusRedHurricaneCard::couldInteractWithCard(const Card& card) const {
    auto usual = dynamic_cast<const UsualCard*>(&card);
    return usual && CardSuit::isRed(usual->suit());
}

// A locked card at 2 hp matches; at 1 hp it does not.
bool KeyHurricaneCard::couldInteractWithCard(const Card& card) const {
    auto locked = dynamic_cast<const LockedCard*>(&card);
    return locked && locked->hp() > 1;
}

}  // namespace game
