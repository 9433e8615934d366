#pragma once

#include <cstdint>

namespace game {

// A snapshot of the streak meter.
struct StreakMeterData {
    uint32_t progress = 0;  // 5 while a bonus waits, else streak modulo 5
    uint32_t streak = 0;
    uint32_t checkpoint = 0;
    uint32_t bonuses = 0;  // how many bonuses wait (read as a flag)
    uint32_t multiplier = 1;
    bool operator==(const StreakMeterData&) const = default;
};

}  // namespace game
