// The shop's roads in the real program, driven by the same input scripts as the
// level road: the coins plate's shop button sells the first pack through the
// simulated store and the local server's check, and a player without lives
// who taps a level mark gets the more-lives prompt, buys the refill for coins
// and starts the level. Pictures of the steps are kept in
// build/<preset>/screenshots/shop/.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "RoadKit.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/ServerEmulatorFreeCoinsData.h"
#include "backend/mobile/emulator/handlers/bonus/BonusCoinsEmulatorHandlers.h"
#include "runtime/Random.h"
#include "display/Bitmap.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

namespace fs = std::filesystem;

namespace {

using road::append;
using road::differingPixels;
using road::GameRun;
using road::Profile;
using road::toTheMap;

fs::path shotPath(const std::string& name) { return road::shotPath("shop", name); }
display::Bitmap loadShot(const std::string& name) { return road::loadShot("shop", name); }

std::vector<std::string> milestones(const std::string& out) {
    return road::milestones(out, {"logged in", "level started", "level ended"});
}

// Where the common HUD shows the player's coins: the plate's digits at the top left.
road::Box coinsPlate() { return {120, 30, 220, 50}; }

}  // namespace

// The shop opens from the coins plate; its first pack (the fewest coins) is
// paid in the simulated store, the server confirms it, the thanks show the
// pack's coins and the plate shows them added, also after a restart.
TEST(ShopRoad, TheCoinsPlatesShopButtonSellsTheFirstPackAndThePlateShowsItAdded) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, {"shot " + shotPath("1-map").string(), "tap-name coins", "wait-name MarketDialog/slot_0 600",
                    "wait 60", "shot " + shotPath("2-shop").string(), "tap-name MarketDialog/slot_0",
                    "wait-name InfoDialog/btn_confirm 1800", "wait 60", "shot " + shotPath("3-thanks").string(),
                    "tap-name InfoDialog/btn_confirm", "wait-name MarketDialog/btn_close 600", "wait 30",
                    "tap-name MarketDialog/btn_close", "wait-name level_1 600", "wait 90",
                    "shot " + shotPath("4-map-after").string()});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_FALSE(steps.empty()) << run.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives");
    EXPECT_GT(differingPixels(loadShot("1-map"), loadShot("4-map-after"), coinsPlate()), 30)
        << "the coins plate still shows the old balance";

    const GameRun again = profile.play(toTheMap());
    ASSERT_EQ(again.status, 0) << again.out;
    const auto login = milestones(again.out);
    ASSERT_FALSE(login.empty()) << again.out;
    EXPECT_EQ(login[0], "logged in: user local, 13 islands, 6000 coins, 5 lives") << "the first pack is 1 000 coins";
}

// The map's free-coins button plays the dummy video; the pick-a-prize dialog
// opens on the prize the offline server drew for the video's success (its
// first draw for this player), the pick takes it, and the next start's
// balance has grown by exactly that prize.
TEST(ShopRoad, TheFreePackPaysThePrizeTheServerDrewForTheVideo) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, {"wait-name btn_free_coins 600", "tap-name btn_free_coins", "wait-name PickAPrizeDialog/card_2/content 1800",
                    "wait 30", "shot " + shotPath("f1-pick-a-prize").string(), "tap-name PickAPrizeDialog/card_2/content",
                    "wait 240", "wait-name PickAPrizeDialog/btn_close/btn 900", "tap-name PickAPrizeDialog/btn_close/btn",
                    "wait-name level_1 600", "wait 60"});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    std::string error;
    const auto firstStart = game::LocalEmulatorServer::loadFirstStart(
        fs::path(VELKARO_SOURCE_DIR) / game::LocalEmulatorServer::FIRST_START_PATH, error);
    ASSERT_TRUE(firstStart) << error;
    runtime::SeededRandom draw(game::ServerEmulatorFreeCoinsData::drawSeed(0));
    const auto prize = game::LogAdsEmulatorHandler::drawPrize((*firstStart)["data"]["constants"]["free_pack"], draw.nextDouble());
    ASSERT_TRUE(prize);
    const GameRun again = profile.play(toTheMap());
    ASSERT_EQ(again.status, 0) << again.out;
    const auto login = milestones(again.out);
    ASSERT_FALSE(login.empty()) << again.out;
    EXPECT_EQ(login[0], "logged in: user local, 13 islands, " + std::to_string(5000 + (*prize)["coins"].get<int>()) +
                            " coins, 5 lives")
        << "the prize drawn was " << prize->dump();
    // A second start neither draws nor pays again.
    const GameRun third = profile.play(toTheMap());
    ASSERT_EQ(third.status, 0) << third.out;
    EXPECT_EQ(milestones(third.out).at(0), login[0]);
}

// A player whose lives are all spent taps level 1 and Play: the more-lives
// prompt comes over the start-level dialog; the refill bought for coins lets
// Play start the level.
TEST(ShopRoad, APlayerWithoutLivesGetsTheMoreLivesPromptAndTheRefillLetsTheLevelStart) {
    Profile profile;
    ASSERT_EQ(profile.play(toTheMap()).status, 0);
    {
        // The server's record of the player: no life left, the next one an hour away.
        auto save = runtime::SharedObject::open(profile.save());
        ASSERT_TRUE(save);
        ASSERT_TRUE(save->has("lives_count")) << "the offline server keeps the lives under lives_count";
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        save->set("lives_count", 0);
        save->set("lives_nextTime", now + 3600000);
    }
    std::vector<std::string> script = toTheMap();
    append(script, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
                    "tap-name StartLevelDialogShort/btn_play", "wait-name MoreCoinsDialog/btn_buy 600", "wait 60",
                    "shot " + shotPath("5-more-lives").string(), "tap-name MoreCoinsDialog/btn_buy", "wait 90",
                    "wait-name StartLevelDialogShort/btn_play 600", "tap-name StartLevelDialogShort/btn_play",
                    "wait-name deck 900", "wait 60"});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_GE(steps.size(), 2u) << run.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 0 lives");
    EXPECT_EQ(steps[1], "level started: island 1, level 1");
}

namespace {
// The offline server's record of the player: `lives` lives, the next one an
// hour away, and `coins` coins.
void setPurse(const Profile& profile, int lives, int coins) {
    auto save = runtime::SharedObject::open(profile.save());
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->has("lives_count")) << "the offline server keeps the lives under lives_count";
    ASSERT_TRUE(save->has("coins")) << "the offline server keeps the coins under coins";
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    save->set("lives_count", lives);
    save->set("lives_nextTime", now + 3600000);
    save->set("coins", coins);
}
}  // namespace

// A player with neither lives nor coins: the more-lives prompt's refill finds
// too few coins and opens the shop over the start-level dialog; the player
// buys the first pack, closes the shop, and the refill bought for those coins
// lets Play start the level.
TEST(ShopRoad, APlayerWithoutCoinsForTheRefillBuysCoinsInTheShopAndThenStartsTheLevel) {
    Profile profile;
    ASSERT_EQ(profile.play(toTheMap()).status, 0);
    setPurse(profile, 0, 0);
    std::vector<std::string> script = toTheMap();
    append(script, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
                    "tap-name StartLevelDialogShort/btn_play", "wait-name MoreCoinsDialog/btn_buy 600", "wait 60",
                    "tap-name MoreCoinsDialog/btn_buy", "wait-name MarketDialog/slot_0 900", "wait 60",
                    "shot " + shotPath("6-shop-for-the-refill").string(), "tap-name MarketDialog/slot_0",
                    "wait-name InfoDialog/btn_confirm 1800", "wait 60", "tap-name InfoDialog/btn_confirm",
                    "wait-name MarketDialog/btn_close 600", "wait 30", "tap-name MarketDialog/btn_close",
                    "wait-shown StartLevelDialogShort/btn_play 900", "wait 60", "tap-name StartLevelDialogShort/btn_play",
                    "wait-name MoreCoinsDialog/btn_buy 600", "wait 60", "tap-name MoreCoinsDialog/btn_buy", "wait 90",
                    "wait-shown StartLevelDialogShort/btn_play 600", "tap-name StartLevelDialogShort/btn_play",
                    "wait-name deck 900", "wait 60"});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_GE(steps.size(), 2u) << run.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 0 coins, 0 lives");
    EXPECT_EQ(steps[1], "level started: island 1, level 1");
    // The first pack's 1 000 coins paid the refill: what is left and the lives come back at the next start.
    const GameRun again = profile.play(toTheMap());
    ASSERT_EQ(again.status, 0) << again.out;
    const auto login = milestones(again.out);
    ASSERT_FALSE(login.empty()) << again.out;
    unsigned coins = 0, lives = 0;
    ASSERT_EQ(std::sscanf(login[0].c_str(), "logged in: user local, 13 islands, %u coins, %u lives", &coins, &lives), 2)
        << login[0];
    EXPECT_GT(coins, 0u);
    EXPECT_LT(coins, 1000u) << "the refill was paid from the pack";
    EXPECT_GE(lives, 4u) << "the refill filled the lives (the round may have taken one)";
}

// A player who loses level 1 five times has no life left; at the next start
// Play on level 1 offers the more-lives prompt (not an error from the server).
TEST(ShopRoad, FiveLostRoundsLeaveNoLifeAndTheNextStartOffersTheMoreLivesPrompt) {
    Profile profile;
    std::vector<std::string> lose = toTheMap();
    append(lose, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60"});
    for (int round = 0; round < 5; ++round) {
        append(lose, {"tap-name StartLevelDialogShort/btn_play", "wait-name deck 900", "wait 300"});
        append(lose, road::loseTheRound(1, 1));
    }
    const GameRun lost = profile.play(lose);
    ASSERT_EQ(lost.status, 0) << lost.out;
    // Each lost round is offered again at once: five rounds started, one after another.
    ASSERT_EQ(road::milestones(lost.out, {"level started"}).size(), 5u) << lost.out;

    std::vector<std::string> next = toTheMap();
    append(next, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
                  "tap-name StartLevelDialogShort/btn_play", "wait-name MoreCoinsDialog/btn_buy 600", "wait 60",
                  "shot " + shotPath("7-more-lives-after-five-losses").string()});
    const GameRun run = profile.play(next);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("Not enough lives"), std::string::npos) << run.out;
    const auto steps = milestones(run.out);
    ASSERT_FALSE(steps.empty()) << run.out;
    EXPECT_EQ(steps[0].substr(steps[0].size() - 7), "0 lives") << steps[0];
    EXPECT_EQ(road::milestones(run.out, {"level started"}).size(), 0u) << "no round starts without a life";
}
