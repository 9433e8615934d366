#pragma once

#include <cstdint>
#include <string>

namespace game {

// A reward handed to the player, as the totem game and the inbox give them:
// its type ("coins", "infinite_lives", a booster id, ...) and how many.
struct RewardData {
    static constexpr const char* INFINITE_LIVES = "infinite_lives";

    std::string type;
    uint32_t count = 0;
};

}  // namespace game
