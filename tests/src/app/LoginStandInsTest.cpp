// What the stand-ins of the login's services make of their part of the answer.
#include <gtest/gtest.h>

#include "app/LoginStandIns.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"

using namespace game;
using runtime::Json;

TEST(LoginStandIns, ASaleIsMadeOnlyOfAKnownKindAndTheLuckyCardAndTheShopLearnIt) {
    struct Case {
        Json sale;
        const char* type;  // none: no sale
    } cases[] = {
        {nullptr, nullptr},
        {{{"type", "UsualSale"}, {"time_left", 600}}, "UsualSale"},
        {{{"type", "LuckyCardSale"}}, "LuckyCardSale"},
        {{{"type", "FlashSale"}}, "FlashSale"},
        {{{"type", "StarterPackSale"}}, "StarterPackSale"},
        {{{"type", "NonPayingSale"}}, "NonPayingSale"},
        {{{"type", "MegaSale"}}, nullptr},
        {{{"type", 3}}, nullptr},
        {Json::array({"UsualSale"}), nullptr},
    };
    for (const auto& c : cases) {
        LoginStandIns s;
        s.sale = StandInSaleControllerFactory::createSale(c.sale);
        s.luckyCard.update(s.sale.get());
        s.market.onConnectedToBackend({{"main", Json::array()}}, s.sale.get());
        EXPECT_EQ(s.sale ? s.sale->type() : std::string("none"), std::string(c.type ? c.type : "none")) << c.sale.dump();
        if (c.type) {
            EXPECT_EQ(s.sale->data(), c.sale);
        }
        EXPECT_EQ(s.luckyCard.luckyCardSaleWaiting(), c.type && std::string(c.type) == "LuckyCardSale") << c.sale.dump();
        EXPECT_EQ(s.market.saleType(), c.type ? std::optional<std::string>(c.type) : std::nullopt);
        EXPECT_EQ(s.market.currentPage(), "main");
    }
}

TEST(LoginStandIns, TheRewardsAreKeptBoundedAndTheFirstUntakenConversionRewardIsFound) {
    LoginStandIns s;
    LivesAnnouncementController::Env env;
    env.rewards = [&s] { return s.rewards.rewards(); };
    LivesAnnouncementController livesAnnouncement(env);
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
    s.rewards.update(Json::array(), Json::array(), many);
    EXPECT_EQ(s.rewards.rewards().size(), RewardsService::MAX_RECORDS);
    livesAnnouncement.update();
    EXPECT_FALSE(livesAnnouncement.conversionReward());
}
