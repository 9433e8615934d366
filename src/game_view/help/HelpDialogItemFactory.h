#pragma once

#include <memory>
#include <string>

#include "game_management/game/core/boosters/Booster.h"
#include "game_view/field/cards/CardSprite.h"
#include "game_view/help/HelpDialogPageItem.h"

namespace game {

// Makes the help's items: the basics with their icons, cards with the game's
// own card pictures, and boosters with their icons.
class HelpDialogItemFactory {
public:
    static constexpr const char* BASICS_CLIP = "HelpDialogBasicsItem";
    static constexpr const char* CARD_CLIP = "HelpDialogCardItem";
    static constexpr const char* BOOSTER_CLIP = "HelpDialogBoosterItem";

    std::shared_ptr<HelpDialogPageItem> basics(const std::string& id);
    std::shared_ptr<HelpDialogPageItem> card(const std::string& titleTextKey, const std::string& descTextKey,
                                             std::shared_ptr<CardSprite> card,
                                             std::shared_ptr<CardSprite> card2 = nullptr);
    std::shared_ptr<HelpDialogPageItem> booster(const Booster& booster);
};

}  // namespace game
