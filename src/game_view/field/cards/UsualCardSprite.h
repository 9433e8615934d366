#pragma once

#include "game_view/field/cards/CardFrontFactory.h"
#include "game_view/field/cards/CardSprite.h"

namespace game {

// A suited card: the combined face with the card's suit and value.
class UsualCardSprite : public CardSprite {
public:
    explicit UsualCardSprite(CardPtr card, uint32_t bgFrame = CardFrontFactory::BG_FRAME_USUAL)
        : CardSprite(std::move(card)), bgFrame_(bgFrame) {}

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override;
    uint32_t bgFrame_;
};

}  // namespace game
