#pragma once

#include <cstdint>
#include <string>

namespace game {

// The time of day of a level, by its number within its island: the backgrounds
// pick their art by it. Levels 1-3 by day, 4-6 at sunset, 7-8 at night, then
// again from 9 on.
class DayTime {
public:
    static constexpr const char* DAY_TIME = "day";
    static constexpr const char* SUNSET_TIME = "sunset";
    static constexpr const char* NIGHT_TIME = "night";

    static std::string getTimeByLevel(uint32_t level) {
        const uint32_t r = level % 9;
        if (r >= 7) return NIGHT_TIME;
        if (r >= 4) return SUNSET_TIME;
        return DAY_TIME;
    }
    // Any level identity that answers its number within the island through `level()`.
    template <typename LevelIdentity>
    static std::string getTimeByLevelId(const LevelIdentity& levelId) {
        return getTimeByLevel(levelId.level());
    }
};

}  // namespace game
