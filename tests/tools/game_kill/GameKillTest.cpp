#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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

// Each check of the harness, proven on the fault it is there to find: with a
// fault planted in the game's writes to its save, the harness fails with that
// check's own words. A case whose fault shows at the first login's save
// needs one kill; the totem's cases need the totem round played (the third
// start) and a login after it, so they run two. Up to six players run side
// by side, each on a profile of its own.
TEST(GameKill, EachCheckFailsOnTheFaultItIsThereToFind) {
    struct Case {
        const char* fault;
        int kills;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        // Nothing confirmed is lost.
        {"coins-lost", 1, {"the start confirmed ", " coins (velkaro: ", "), the save holds "}},
        {"won-level-lost", 1, {"level 1-1 lost stars: "}},
        {"queue-unreadable", 1, {"the send queue does not read back"}},
        // A save the game found damaged at a start and set aside.
        {"save-damaged", 1, {"a damaged copy was set aside: ", "plk.sol.corrupt"}},
        // Coins, wild cards and the inbox's lives equal their sources.
        {"coins-over", 1, {"): coins ", ", expected ", " packs credited, "}},
        {"wild-cards-over", 1, {"): wild cards ", ", expected ", " from the totem)"}},
        {"inbox-life-over", 1, {"): the inbox holds ", " lives of the totem, its rounds paid "}},
        // Each paid pack is credited once, and every pack sold is credited.
        {"pack-credited-twice", 1, {" was spent twice"}},
        {"pack-uncredited", 1, {"1 sold packs were never credited"}},
        // Each totem round pays its dealt cards once, in order, up to its Death card.
        {"totem-past-death", 1, {"is over after ", " cards, its deal pays "}},
        {"totem-cards-change", 2, {"the totem round 1's dealt cards changed"}},
        {"totem-paid-back", 2, {"the totem round 1 had paid ", " cards, now 0"}},
        {"totem-unsettled", 2, {"the totem round 1 left unfinished was not paid out at the next login"}},
    };
    TempFolder tmp;
    std::vector<GameKillReport> reports(cases.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> players;
    for (int p = 0; p < 6; ++p)
        players.emplace_back([&] {
            for (std::size_t i; (i = next++) < cases.size();) {
                GameKillOptions options;
                options.program = VELKARO_GAME_PROGRAM;
                options.folder = tmp.path() / cases[i].fault;
                options.levelFile = std::string(VELKARO_SOURCE_DIR) + "/content/levels/encrypted/1/1.1.json";
                options.kills = cases[i].kills;
                options.seed = 11;
                options.plantedFault = cases[i].fault;
                reports[i] = runGameKillHarness(options);
            }
        });
    for (auto& t : players) t.join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fault);
        const std::string& failure = reports[i].failure;
        ASSERT_FALSE(failure.empty()) << "the harness found nothing wrong";
        // The check's words are in the failure's first line, before the start's output.
        const std::string first = failure.substr(0, failure.find('\n'));
        for (const auto& words : cases[i].words) EXPECT_NE(first.find(words), std::string::npos) << first;
    }
}
