#pragma once

#include "game_view/field/cards/bonus/AbstractBonusCardSprite.h"

namespace game {

// The face of the black hurricane, which clears black cards; it pulses on the deck.
class BonusBlackHurricaneCardSprite : public AbstractBonusCardSprite {
public:
    explicit BonusBlackHurricaneCardSprite(CardPtr card) : AbstractBonusCardSprite(std::move(card), "BonusBlackHurricaneCard") {}
};

}  // namespace game
