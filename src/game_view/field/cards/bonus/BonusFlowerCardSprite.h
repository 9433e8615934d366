#pragma once

#include "game_view/field/cards/bonus/AbstractBonusCardSprite.h"

namespace game {

// The face of the flower card, which adds cards to the deck; it pulses on the deck.
class BonusFlowerCardSprite : public AbstractBonusCardSprite {
public:
    explicit BonusFlowerCardSprite(CardPtr card) : AbstractBonusCardSprite(std::move(card), "BonusFlowerCard") {}
};

}  // namespace game
