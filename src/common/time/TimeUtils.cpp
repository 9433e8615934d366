/*
 * Formats times as two-digit parts joined by colons, leaving out the hours when they are 0.
 */
#include "common/time/TimeUtils.h"

namespace game {

namespace {
std::string twoDigits(uint32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }
}  // namespace

std::string TimeUtils::getShortString(uint32_t hours, uint32_t minutes, uint32_t seconds) {
    std::string text = twoDigits(minutes) + ":" + twoDigits(seconds);
    return hours > 0 ? twoDigits(hours) + ":" + text : text;
}

std::string TimeUtils::getShortStringFromSeconds(uint32_t seconds) {
    // 3725 seconds split into 1, 2 and 5, giving "01:02:05".
    return getShortString(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace game
