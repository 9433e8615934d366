#pragma once

#include <memory>
#include <string>

#include "display/DisplayObject.h"
#include "game_management/module/totem/TotemGameData.h"

namespace game::totem {

// The faces of the totem cards: the animation clip named after the card's
// type with "Card" ("CoinsCard", "BigCoinsCard", "LifeCard", "TotemCard",
// "DeathCard"). The totem field and the help dialog show them.
class TotemCardFrontFactory {
public:
    static constexpr const char* SUFFIX = "Card";
    // The face clip of the type; a type without a face gives an empty picture
    // and a warning, so the card still turns over.
    static std::shared_ptr<display::DisplayObject> create(const std::string& type);
    // The face of a dealt card, stopped on its first frame with its children:
    // a coins face ("Coins", "BigCoins") shows the reward's count in `card.label`.
    static std::shared_ptr<display::DisplayObject> createFace(const CardData& card);
};

}  // namespace game::totem
