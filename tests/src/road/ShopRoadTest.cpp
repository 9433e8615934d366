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
