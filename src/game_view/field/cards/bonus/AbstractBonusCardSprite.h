#pragma once

#include <string>

#include "game_view/field/cards/CardSprite.h"

namespace game {

// A bonus card that pulses while it is the deck's open card, inviting a tap.
class AbstractBonusCardSprite : public CardSprite {
public:
    AbstractBonusCardSprite(CardPtr card, std::string faceName) : CardSprite(std::move(card)), faceName_(std::move(faceName)) {}
    void setInDeck(bool value) override;
    void destroy() override;

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override { return clip(faceName_); }

private:
    std::string faceName_;
};

}  // namespace game
