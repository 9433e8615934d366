#pragma once

#include <cstdint>
#include <functional>

#include "game_view/field/cards/CardSprite.h"

namespace game {

// The lucky card: its own face, and a back with day rays or night rays chosen
// by the level the player is to play next.
class LuckyCardSprite : public CardSprite {
public:
    using CardSprite::CardSprite;
    // The level number of the player's next level on the normal track; the
    // application hub installs it (without it, level 1).
    static void setCurrentLevelProvider(std::function<uint32_t()> provider);
    static uint32_t currentLevel();
    // Day for levels whose number mod 9 is 1, 2 or 3.
    static bool isDay(uint32_t level) { return level % 9 >= 1 && level % 9 <= 3; }

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override { return clip("LuckyCard"); }
    std::shared_ptr<display::Sprite> createBackSprite() override;
};

}  // namespace game
