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
    // "hh:mm:ss" when hours is above 0; otherwise "<m> <time_min> <s> <time_sec>"
    // with the localised unit texts and plain numbers.
    static std::string getMediumString(uint32_t hours, uint32_t minutes, uint32_t seconds);
    // The minutes as days, hours and minutes, each part only when above 0: the
    // days directly followed by the text of "time_d", then a blank, the hours and
    // "time_h", then a blank, the minutes and "time_m". A text without days begins
    // with a blank; 0 minutes give the empty text.
    static std::string getDayTime(uint32_t minutes);
    // "2 Days • 3 Hours • 0 Minutes": each number with its capitalised plural word.
    static std::string getLeftLongString(int32_t days, int32_t hours, int32_t minutes);
};

}  // namespace game
