#pragma once

#include "game_view/field/cards/CardSprite.h"

namespace game {

// Picks the sprite kind for a model card by the card's exact class (a plain
// card, a timer card, a card with hit points or a paired card gets none).
class CardSpriteFactory {
public:
    static CardSpritePtr createCardSprite(const CardPtr& card);
};

}  // namespace game
