#pragma once

#include "game_view/field/cards/CardSprite.h"

namespace game {

// The wild card: a face and no back, so face down shows the face darkened.
class WildCardSprite : public CardSprite {
public:
    static constexpr const char* LINKAGE = "WildCard";
    using CardSprite::CardSprite;

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override { return clip(LINKAGE); }
    std::shared_ptr<display::Sprite> createBackSprite() override { return nullptr; }
};

}  // namespace game
