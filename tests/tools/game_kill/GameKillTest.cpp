#include <gtest/gtest.h>

#include "GameKillHarness.h"
#include "platform/runtime/TempFolder.h"

using namespace game;

// A few dozen kills of the real game along the road (the long run is
// `velkaro-game-kill 1000`): after each, the save holds every coin, won level,
// paid pack and totem card the server had confirmed, and the last start,
// played out, leaves no sold pack uncredited.
TEST(GameKill, NothingTheServerConfirmedIsLostWhereverTheGameIsKilled) {
    TempFolder tmp;
    GameKillOptions options;
    options.program = VELKARO_GAME_PROGRAM;
    options.folder = tmp.path() / "profile";
    options.levelFile = std::string(VELKARO_SOURCE_DIR) + "/content/levels/encrypted/1/1.1.json";
    // Three players side by side, eight kills each, so the test stays near two minutes.
    options.kills = 24;
    options.profiles = 3;
    options.seed = 7;
    const GameKillReport report = runGameKillHarness(options);
    EXPECT_EQ(report.failure, "");
    EXPECT_EQ(report.kills, 24);
    EXPECT_GE(report.roadsPlayed, 3) << "each player's last start plays the road out";
    EXPECT_EQ(report.ordersSpent, report.ordersSold);
    EXPECT_GE(report.ordersSold, 3u) << "each player bought a pack on the way";
    EXPECT_GE(report.totemRoundsPlayed, 3) << "each player's road came to the totem and played a round out";
}
