// What the hub's login record makes of its part of the answer: the friends' gifts and the conversion reward.
#include <gtest/gtest.h>

#include "app/LoginRecord.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"

using namespace game;
using runtime::Json;

// The record is filled through update() and the controller is asked afterwards, so each check on
// conversionReward() follows an update() of both.
TEST(LoginRecord, TheRewardsAreKeptBoundedAndTheFirstUntakenConversionRewardIsFound) {
    LoginRecord s;
    LivesAnnouncementController::Env env;
    // Captures the record by reference, so the record is declared before the controller and
    // outlives it.
    env.rewards = [&s] { return s.rewards.rewards(); };
    LivesAnnouncementController livesAnnouncement(env);
    // Null and a string stand where lists belong. Of the rewards, coins have the wrong type, n 1
    // is taken, and n 2 with taken 0 counts as untaken, so it wins over n 3, which has no taken
    // field.
    s.rewards.update(nullptr, "junk", Json::array({{{"type", "coins"}},
                                                   {{"type", "conversion_reward"}, {"taken", true}, {"n", 1}},
                                                   {{"type", "conversion_reward"}, {"taken", 0}, {"n", 2}},
                                                   {{"type", "conversion_reward"}, {"n", 3}}}));
    EXPECT_EQ(s.rewards.requestsToUser(), Json::array());
    EXPECT_EQ(s.rewards.requestsFromUser(), Json::array()) << "not a list: empty";
    livesAnnouncement.update();
    ASSERT_TRUE(livesAnnouncement.conversionReward());
    EXPECT_EQ((*livesAnnouncement.conversionReward())["n"], 2);

    Json many = Json::array();
    for (std::size_t i = 0; i < RewardsService::MAX_RECORDS + 5; ++i) many.push_back({{"type", "coins"}});
    // Five coins too many are cut to the limit, and with no conversion reward left the one found
    // before must go.
    s.rewards.update(Json::array(), Json::array(), many);
    EXPECT_EQ(s.rewards.rewards().size(), RewardsService::MAX_RECORDS);
    livesAnnouncement.update();
    EXPECT_FALSE(livesAnnouncement.conversionReward());
}
