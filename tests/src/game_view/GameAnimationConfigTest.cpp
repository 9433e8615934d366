/*
 * Runs "anim" command lines through an open console and compares the four animation factors
 * afterwards. An accepted line changes just the factor it names; an unknown name or a missing,
 * non-numeric, zero, negative or non-finite value leaves them at 1.35, 1.3, 1.65 and 1.65.
 */
#include <gtest/gtest.h>

#include "console/Console.h"
#include "game_view/GameAnimationConfig.h"

using game::GameAnimationConfig;

// The command as the console runs it: words after "anim".
TEST(GameAnimationConfig, ConsoleCommandSetsOneFactorOrNothing) {
    struct Case {
        const char* line;
        double field, deck, start, end;
    } cases[] = {
        {"anim field 2", 2, 1.3, 1.65, 1.65},
        {"anim deck 0.65", 1.35, 0.65, 1.65, 1.65},
        {"anim start 3.5x", 1.35, 1.3, 3.5, 1.65},  // the longest leading number
        {"anim end 1", 1.35, 1.3, 1.65, 1},
        {"anim speed 2", 1.35, 1.3, 1.65, 1.65},
        {"anim field", 1.35, 1.3, 1.65, 1.65},
        {"anim field fast", 1.35, 1.3, 1.65, 1.65},
        {"anim field 0", 1.35, 1.3, 1.65, 1.65},     // would stop every motion
        {"anim field -1", 1.35, 1.3, 1.65, 1.65},    // would run them backwards
        {"anim field nan", 1.35, 1.3, 1.65, 1.65},
        {"anim deck inf", 1.35, 1.3, 1.65, 1.65},
    };
    console::Console console;
    console.open();
    GameAnimationConfig::init();
    for (const Case& c : cases) {
        // The factors are static, so without this reset one case's change would carry over into
        // the next.
        GameAnimationConfig::reset();
        console.execute(c.line);
        EXPECT_DOUBLE_EQ(GameAnimationConfig::FIELD(), c.field) << c.line;
        EXPECT_DOUBLE_EQ(GameAnimationConfig::DECK(), c.deck) << c.line;
        EXPECT_DOUBLE_EQ(GameAnimationConfig::START(), c.start) << c.line;
        EXPECT_DOUBLE_EQ(GameAnimationConfig::END(), c.end) << c.line;
    }
    // Other tests in the same process compute their expected timings from the default factors.
    GameAnimationConfig::reset();
}
