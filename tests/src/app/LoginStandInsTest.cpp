// What the stand-ins of the login's gifts and conversion reward make of their part of the answer.
#include <gtest/gtest.h>

#include "app/LoginStandIns.h"

using namespace game;
using runtime::Json;

TEST(LoginStandIns, TheRewardsAreKeptBoundedAndTheFirstUntakenConversionRewardIsFound) {
    LoginStandIns s;
    // The two request arguments are not lists and must read back as empty arrays. A taken of 0 is
    // as good as false here: n 1 is passed over, n 2 is the answer, and n 3 comes too late.
    s.rewards.update(nullptr, "junk", Json::array({{{"type", "coins"}},
                                                   {{"type", "conversion_reward"}, {"taken", true}, {"n", 1}},
                                                   {{"type", "conversion_reward"}, {"taken", 0}, {"n", 2}},
                                                   {{"type", "conversion_reward"}, {"n", 3}}}));
    EXPECT_EQ(s.rewards.requestsToUser(), Json::array());
    EXPECT_EQ(s.rewards.requestsFromUser(), Json::array()) << "not a list: empty";
    // The controller looks for its reward in update(), so this call has to follow the one on the
    // rewards.
    s.livesAnnouncement.update();
    ASSERT_TRUE(s.livesAnnouncement.conversionReward());
    EXPECT_EQ((*s.livesAnnouncement.conversionReward())["n"], 2);

    Json many = Json::array();
    for (std::size_t i = 0; i < StandInRewardsService::MAX_RECORDS + 5; ++i) many.push_back({{"type", "coins"}});
    s.rewards.update(Json::array(), Json::array(), many);
    EXPECT_EQ(s.rewards.rewards().size(), StandInRewardsService::MAX_RECORDS);
    // A second look at a list of coins alone must drop n 2, not keep it from the first pass.
    s.livesAnnouncement.update();
    EXPECT_FALSE(s.livesAnnouncement.conversionReward());
}
