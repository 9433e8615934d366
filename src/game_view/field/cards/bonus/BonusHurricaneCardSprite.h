#pragma once

#include "game_view/field/cards/bonus/AbstractBonusCardSprite.h"

namespace game {

// The face of the hurricane, which clears cards of the field; it pulses on the deck.
class BonusHurricaneCardSprite : public AbstractBonusCardSprite {
public:
    explicit BonusHurricaneCardSprite(CardPtr card) : AbstractBonusCardSprite(std::move(card), "BonusHurricaneCard") {}
};

}  // namespace game
