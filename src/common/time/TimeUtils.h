#pragma once

#include <cstdint>
#include <string>

namespace game {

// Countdown and duration texts.
class TimeUtils {
public:
    // "mm:ss", or "hh:mm:ss" when hours is above 0; each part has at least two digits.
    static std::string getShortString(uint32_t hours, uint32_t minutes, uint32_t seconds);
    // getShortString of the seconds split into hours (not reduced to days), minutes and seconds.
    static std::string getShortStringFromSeconds(uint32_t seconds);
};

}  // namespace game
