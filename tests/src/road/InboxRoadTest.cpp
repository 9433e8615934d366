// The friends' inbox in the real program, from a fresh profile: a first start
// finds a friend's life and a friend's request for coins waiting, so the inbox
// opens by itself when the map first shows. The player closes it, loses a round
// (a life spent), opens the inbox from the map's button and accepts the life:
// the lives plate shows a full set again and the offline server keeps five
// lives. Pictures of the steps are kept in build/<preset>/screenshots/inbox/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RoadKit.h"
#include "display/Bitmap.h"
#include "runtime/SharedObject.h"

namespace fs = std::filesystem;

namespace {

using road::append;
using road::Box;
using road::differingPixels;
using road::GameRun;
using road::Profile;

fs::path shotPath(const std::string& name) { return road::shotPath("inbox", name); }
display::Bitmap loadShot(const std::string& name) { return road::loadShot("inbox", name); }

}  // namespace

TEST(InboxRoad, AFirstStartsInboxOpensByItselfAndTheLifeAcceptedFillsTheLivesPlateAgain) {
    Profile profile;
    std::vector<std::string> script = road::toTheMapAsItOpens();
    // The start-up dialogs open the inbox with both gifts in it.
    append(script, {"wait-name InboxDialog/slot_life_reward_2/accept_btn 600",
                    "wait-shown InboxDialog/slot_big_request_4/accept_btn 60", "wait 30",
                    "shot " + shotPath("1-inbox-at-start").string(), "tap-name InboxDialog/btn_close",
                    "wait-name level_1 600", "wait 60", "locate lives", "shot " + shotPath("2-map-full").string()});
    // A lost round spends a life.
    append(script, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
                    "tap-name StartLevelDialogShort/btn_play", "wait-name deck 900", "wait 60"});
    append(script, road::loseTheRound(1, 1));
    append(script, {"tap-name StartLevelDialogShort/close_btn", "wait-name level_1 1200", "wait 60",
                    "shot " + shotPath("3-map-four-lives").string()});
    // The map's inbox button: the life is still there; accepting it takes it.
    append(script, {"tap-name btn_inbox", "wait-name InboxDialog/slot_life_reward_2/accept_btn 600", "wait 30",
                    "tap-name InboxDialog/slot_life_reward_2/accept_btn", "wait 120",
                    "shot " + shotPath("4-inbox-after-accept").string(), "expect-name InboxDialog/slot_big_request_4",
                    "tap-name InboxDialog/btn_close", "wait-name level_1 600", "wait 60",
                    "shot " + shotPath("5-map-full-again").string()});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto steps = road::milestones(run.out, {"logged in", "level ended"});
    ASSERT_EQ(steps.size(), 2u) << run.out;
    EXPECT_EQ(steps[0], "logged in: user local, 13 islands, 5000 coins, 5 lives");
    EXPECT_EQ(steps[1], "level ended: lost, score 0, 0 stars, 5000 coins, 4 lives");

    const Box plate = run.located("lives");
    EXPECT_GT(differingPixels(loadShot("2-map-full"), loadShot("3-map-four-lives"), plate), 30)
        << "the lost round left the lives plate as it was";
    EXPECT_LT(differingPixels(loadShot("2-map-full"), loadShot("5-map-full-again"), plate), 10)
        << "the accepted life did not bring the plate back to a full set";

    auto save = runtime::SharedObject::open(profile.save());
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->has("lives_count"));
    EXPECT_EQ(save->get("lives_count").value_or(nullptr), runtime::Json(5)) << "the offline server did not count the life";
}
