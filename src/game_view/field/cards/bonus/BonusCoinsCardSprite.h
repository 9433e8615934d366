#pragma once

#include "game_view/field/cards/UsualCardSprite.h"

namespace game {

// The coins card: a suited face on gold paper, and one of two coin backs chosen at random.
class BonusCoinsCardSprite : public UsualCardSprite {
public:
    explicit BonusCoinsCardSprite(CardPtr card) : UsualCardSprite(std::move(card), CardFrontFactory::BG_FRAME_BONUS) {}

protected:
    std::shared_ptr<display::Sprite> createBackSprite() override;
};

}  // namespace game
