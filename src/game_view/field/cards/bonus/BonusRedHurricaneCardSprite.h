#pragma once

#include "game_view/field/cards/bonus/AbstractBonusCardSprite.h"

namespace game {

// The face of the red hurricane, which clears red cards; it pulses on the deck.
class BonusRedHurricaneCardSprite : public AbstractBonusCardSprite {
public:
    explicit BonusRedHurricaneCardSprite(CardPtr card) : AbstractBonusCardSprite(std::move(card), "BonusRedHurricaneCard") {}
};

}  // namespace game
