#pragma once

#include <cstdint>
#include <functional>

namespace game {

// Level 13 of island 1 grows easier with each finished attempt: a bigger deck,
// and deck bonus cards from the third attempt on. The count is a client value
// ("HARDCODE_13_level_attempts"); `setStore` connects it to the client values.
class Level13HardCode {
public:
    static constexpr const char* CLIENT_VALUE = "HARDCODE_13_level_attempts";
    static constexpr uint32_t MAX_ATTEMPTS = 4;
    static void setStore(std::function<uint32_t()> read, std::function<void(uint32_t)> write);
    static uint32_t attempts();
    static void attemptUsed();
    static uint32_t cards() { return 15 + attempts(); }
    static double bonusCardProbability();
    static bool isLevel(uint32_t island, uint32_t level) { return island == 1 && level == 13; }
};

}  // namespace game
