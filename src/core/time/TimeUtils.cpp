/*
 * Turns durations into display text, either as clock digits or as numbers with localised units.
 * The clock forms share `twoDigits` for padding. The callers' parts are printed as given: only the
 * functions that take a single total split it into units.
 */
#include "core/time/TimeUtils.h"

#include "core/localization/Localization.h"

namespace game {

namespace {
// Pads but never cuts: 7 gives "07", while 123 stays "123", so hours above 99 remain readable.
std::string twoDigits(uint32_t value) {
    std::string text = std::to_string(value);
    if (value < 10) text.insert(text.begin(), '0');
    return text;
}
}  // namespace

std::string TimeUtils::getShortString(uint32_t hours, uint32_t minutes, uint32_t seconds) {
    std::string text = twoDigits(minutes) + ":" + twoDigits(seconds);
    return hours > 0 ? twoDigits(hours) + ":" + text : text;
}

std::string TimeUtils::getShortStringFromSeconds(uint32_t seconds) {
    // For 3725 seconds this passes 1, 62 % 60 = 2 and 5, giving "01:02:05".
    return getShortString(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string TimeUtils::getMediumString(uint32_t hours, uint32_t minutes, uint32_t seconds) {
    if (hours > 0) return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
    return std::to_string(minutes) + " " + loc("time_min") + " " + std::to_string(seconds) + " " + loc("time_sec");
}

std::string TimeUtils::getDayTime(uint32_t minutes) {
    // 1501 minutes split into 1 day, 25 % 24 = 1 hour and 1 minute.
    const uint32_t days = minutes / 1440, hours = minutes / 60 % 24, rest = minutes % 60;
    std::string text;
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies on
    // a literal joined to a temporary string here.
    const auto part = [&text](bool space, uint32_t n, const std::string& unit) {
        if (space) text += ' ';
        text += std::to_string(n);
        text += unit;
    };
    if (days > 0) part(false, days, loc("time_d"));
    if (hours > 0) part(true, hours, loc("time_h"));
    if (rest > 0) part(true, rest, loc("time_m"));
    return text;
}

std::string TimeUtils::getLeftLongString(int32_t days, int32_t hours, int32_t minutes) {
    // `stem` is the key prefix from which `locNum` picks the word fitting n. Parts that are 0 are
    // still written, unlike in `getDayTime`.
    auto part = [](int32_t n, const char* stem) { return std::to_string(n) + " " + locNum(n, stem, true); };
    const std::string bullet = " \u2022 ";
    return part(days, "day_num_") + bullet + part(hours, "hour_num_") + bullet + part(minutes, "minute_num_");
}

}  // namespace game
