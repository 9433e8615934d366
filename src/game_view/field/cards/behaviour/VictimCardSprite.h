#pragma once

#include "game_view/field/cards/CardSprite.h"

namespace game {

// The victim: a face of its own.
class VictimCardSprite : public CardSprite {
public:
    using CardSprite::CardSprite;

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override { return clip("SpecialCardVictim"); }
};

}  // namespace game
