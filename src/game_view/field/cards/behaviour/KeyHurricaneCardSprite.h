#pragma once

#include "game_view/field/cards/CardSprite.h"

namespace game {

// The key card: a face of its own; it does not pulse on the deck.
class KeyHurricaneCardSprite : public CardSprite {
public:
    using CardSprite::CardSprite;

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override { return clip("SpecialCardKey"); }
};

}  // namespace game
