#pragma once

#include "game_view/field/cards/CardSprite.h"

namespace game {

// The hunter: an animated face of its own, playing with all its parts.
class HunterCardSprite : public CardSprite {
public:
    using CardSprite::CardSprite;

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override;
};

}  // namespace game
