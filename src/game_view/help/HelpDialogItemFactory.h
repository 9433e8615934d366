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
    static constexpr const char* HEADER_CLIP = "HelpDialogHeader";
    static constexpr const char* DECORATE_HEADER_CLIP = "DecorateHeader";
    static constexpr const char* TOTEM_ITEM_CLIP = "HelpDialogTotemItem";
    // The least room between a card's picture and the title and text beside it.
    static constexpr double PICTURE_GAP = 8;

    std::shared_ptr<HelpDialogPageItem> basics(const std::string& id);
    std::shared_ptr<HelpDialogPageItem> card(const std::string& titleTextKey, const std::string& descTextKey,
                                             std::shared_ptr<CardSprite> card,
                                             std::shared_ptr<CardSprite> card2 = nullptr);
    std::shared_ptr<HelpDialogPageItem> booster(const Booster& booster);
    // A totem card's face at 0.7 of its size in the card item's `card`.
    std::shared_ptr<HelpDialogPageItem> totemCard(const std::string& titleTextKey, const std::string& descTextKey,
                                                  const std::string& cardType);
    // A clip of the totem page with its `title` and `desc` (the header, the wheel's item).
    std::shared_ptr<HelpDialogPageItem> titled(const std::string& clipName, const std::string& titleTextKey,
                                               const std::string& descTextKey);
};

}  // namespace game
