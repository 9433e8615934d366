// Numbers of the login payload's profile, lives and progress, from the
// payload's text through the player model: a number outside its counter's
// range is mended to the nearest end (never wrapped below 0 or onto another
// level), and a value that is no number counts as 0.
#include <gtest/gtest.h>

#include "configuration/IslandsStorage.h"
#include "player/Player.h"

using namespace game;
using runtime::Json;

TEST(ProfileNumberRanges, CountsOfTheProfileAndLives) {
    struct Row {
        const char* value;
        int64_t expected;
    };
    const std::vector<Row> rows{
        {"12", 12},           {"-3", 0},          {"2147483648", 2147483647}, {"4294967301", 2147483647},
        {"1e300", 2147483647}, {"-1e300", 0},     {"7.9", 7},                 {"\"41\"", 41},
        {"\"4x\"", 0},        {"true", 0},        {"[]", 0},                  {"18446744073709551615", 2147483647},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const std::string text = std::string(R"({"coins": )") + row.value + R"(, "wildCards": )" + row.value +
                                 R"(, "session_num": )" + row.value + R"(, "lives": {"count": )" + row.value + "}}";
        const auto profile = runtime::parseJson(text);
        ASSERT_TRUE(profile);
        runtime::ManualClock clock(1000);
        Player player(nullptr, clock);
        player.updateProfile(*profile);
        EXPECT_EQ(player.coinsCount(), uint32_t(row.expected));
        EXPECT_EQ(player.wildCardsCount(), uint32_t(row.expected));
        EXPECT_EQ(player.sessionIdx(), uint32_t(row.expected));
        // Lives are read as a number only, so text counts as none.
        const int64_t lives = row.value[0] == '"' ? 0 : row.expected;
        EXPECT_EQ(player.lives().count(), lives) << "never wrapped below 0";
    }
}

TEST(ProfileNumberRanges, ProgressKeysOutOfRangeNameNoLevel) {
    IslandsStorage::reset();
    struct Row {
        const char* progress;
        LevelId current;
    };
    const std::vector<Row> rows{
        // Island 2^32 + 1 once wrapped onto island 1; now it names no island.
        {R"({"4294967297": {"3": {"stars": 1}}})", LevelId(1, 1)},
        {R"({"1": {"4294967299": {"stars": 1}}, "2": {"x": {"stars": 1}}})", LevelId(1, 1)},
        {R"({"1": {"4": {"stars": 1e40, "score": -7}}})", LevelId(1, 5)},
        {R"({"1": {"4": {"stars": "2"}}})", LevelId(1, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        Player player;
        player.updateProgress(*runtime::parseJson(row.progress));
        EXPECT_EQ(player.progress().currentLevel(), row.current);
    }
}
