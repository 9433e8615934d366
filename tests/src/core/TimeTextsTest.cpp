/*
 * Checks the strings TimeUtils builds from minute totals and from separate day, hour, minute and
 * second counts, using a small in-memory text table. The fixture installs that table before each
 * test and resets the localization afterwards, because the time functions take no table argument
 * and depend on this shared state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/localization/Localization.h"
#include "core/time/TimeUtils.h"

using namespace game;

namespace {

// A small English table with the unit texts and plural words.
class UnitTexts : public BaseLocProvider {
public:
    UnitTexts() {
        parseTexts(R"({"loc": {
            "lang": {"en": "en"},
            "time_d": {"en": "d"}, "time_h": {"en": "h"}, "time_m": {"en": "m"},
            "time_min": {"en": "min"}, "time_sec": {"en": "sec"},
            "day_num_1": {"en": "day"}, "day_num_2": {"en": "days"}, "day_num_5": {"en": "days"},
            "hour_num_1": {"en": "hour"}, "hour_num_2": {"en": "hours"}, "hour_num_5": {"en": "hours"},
            "minute_num_1": {"en": "minute"}, "minute_num_2": {"en": "minutes"}, "minute_num_5": {"en": "minutes"}
        }})",
                   "test table");
    }
};

class TimeTextsTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::init(std::make_shared<UnitTexts>(), VLocale::EN); }
    void TearDown() override { Localization::reset(); }
};

}  // namespace

TEST_F(TimeTextsTest, DayTime) {
    // Zero parts are dropped: 1500 is 1440 + 60, so it gives "1d 1h". The hour and minute parts
    // bring their own leading space, so 61, which has no day, starts with a blank.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, ""}, {1440, "1d"}, {1500, "1d 1h"}, {61, " 1h 1m"}, {60, " 1h"}, {5, " 5m"}, {2 * 1440 + 3, "2d 3m"},
    };
    for (const auto& [minutes, expected] : cases) EXPECT_EQ(TimeUtils::getDayTime(minutes), expected) << minutes;
}

TEST_F(TimeTextsTest, MediumAndLongStrings) {
    EXPECT_EQ(TimeUtils::getMediumString(0, 5, 7), "5 min 7 sec");
    EXPECT_EQ(TimeUtils::getMediumString(1, 2, 5), "01:02:05");
    // Unlike the day-time form, this one keeps a zero part, and zero takes the plural word.
    EXPECT_EQ(TimeUtils::getLeftLongString(2, 3, 0), "2 Days \u2022 3 Hours \u2022 0 Minutes");
    EXPECT_EQ(TimeUtils::getLeftLongString(1, 1, 1), "1 Day \u2022 1 Hour \u2022 1 Minute");
}
