// The victory's video offer: when it is made, what a watched, an aborted and a
// failed video answer, and the bonus reckoned from the round's coins.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/ads/AdProviders.h"
#include "dialogs/ads/WinGameBonusCoinsController.h"
#include "runtime/Timers.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// Takes the storage's change reports and drops them; these tests look only at the answers given to
// the victory screen.
struct NoProxy : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

// An ads controller whose video does nothing by itself. The test reports each result through the
// video member, and so decides how and when a video ends.
class VideoController final : public BaseAdsController {
public:
    // The member's initializer runs before the constructor body, so video already exists when it
    // is registered.
    VideoController() { addProvider(AdsManager::TYPE_REWARDED_VIDEO, video); }
    void init(const std::string&, const std::string&) override {}
    void showInfo() override {}
    std::shared_ptr<RewardedVideoAdsProvider> video = std::make_shared<RewardedVideoAdsProvider>();
};

// A won round. The reward is the score coins plus the coins of the stars, so a test can spread the
// same sum in different ways.
GameFinishInfo roundOf(uint32_t scoreCoins, std::vector<uint32_t> starCoins) {
    GameFinishInfo info;
    info.won = true;
    info.scoreBonusCoins = scoreCoins;
    info.starCoins = std::move(starCoins);
    return info;
}

class WinGameBonusCoinsTest : public DialogTest {
protected:
    WinGameBonusCoinsTest() { ClientValuesStorage::init(nullptr, std::make_shared<NoProxy>()); }
    ~WinGameBonusCoinsTest() override { ClientValuesStorage::reset(); }

    // Builds the ads manager and the offer on top of it; a test must call this before press or
    // isAvailable. The manager goes through init and then the login before the offer is created.
    void make(std::shared_ptr<IAdsController> controller) {
        PLKAdsManager::Env env;
        env.layers = &lm;
        // Config and settings are handed over as functions that read the fixture's members when
        // called, so a test can change either after make and see the effect at once.
        env.config = [this] { return adsConfig; };
        env.clock = &clock;
        // A fixed offset keeps the day, and with it the daily limit, independent of the time zone
        // of the machine.
        env.calendar = LocalCalendar::fixedOffset(0);
        ads = std::make_unique<PLKAdsManager>(std::move(controller), std::move(env));
        ads->init("app");
        ads->onBackendLogin();
        win = std::make_unique<WinGameBonusCoinsController>(*ads, [this] { return settings; }, nullptr);
    }
    // Presses the victory's button: the notification the overlay posts.
    void press(const GameFinishInfo& round) {
        GameWonBonusCoinsClick click;
        click.gameFinish = round;
        // Collects each answer instead of the latest one only, so a second answer to the same
        // request would be noticed.
        click.callback = [this](bool shown, int32_t coins) { answers.emplace_back(shown, coins); };
        NotificationCenter::post(GameFacadeNotifications::GAME_WON_BONUS_COINS_CLICK, click);
    }
    void step(int64_t ms) {
        // Time moves in steps of 10 ms with an update after each, so timers fire close to their
        // due time and a timer started by another one gets its turn as well.
        for (int64_t t = 0; t < ms; t += 10) {
            clock.advance(10);
            timers.update();
        }
    }

    runtime::Timers timers{clock};
    AdsConfig adsConfig{true, 0, 2};
    WinGameBonusCoinsMultiplier settings = WinGameBonusCoinsMultiplier::fromObject(
        Json{{"enabled", true}, {"coins_multiplier", 1.5}, {"max_coins_limit_to_show_bonus", 100}});
    std::unique_ptr<PLKAdsManager> ads;
    // Declared after ads and so destroyed before it, which matters because it was constructed with
    // a reference to the manager.
    std::unique_ptr<WinGameBonusCoinsController> win;
    std::vector<std::pair<bool, int32_t>> answers;
};

// The player already has the reward itself, so only the part above it counts: 25 at 1.5 gives 25 ×
// 0.5 = 12.5, cut to 12. Multipliers below 1, missing settings and negative rewards give 0, and a
// product too large for 32 bits stops at 2147483647.
TEST_F(WinGameBonusCoinsTest, TheBonusIsTheRewardTimesTheMultiplierLessOneAndNeverBelowNothing) {
    struct Case {
        Json settings;
        int32_t reward;
        int32_t bonus;
    } cases[] = {
        {{{"enabled", true}, {"coins_multiplier", 1.5}}, 25, 12},
        {{{"enabled", true}, {"coins_multiplier", 2}}, 25, 25},
        {{{"enabled", true}, {"coins_multiplier", 3}}, 7, 14},
        {{{"enabled", true}, {"coins_multiplier", 1}}, 25, 0},
        {{{"enabled", true}, {"coins_multiplier", 0.5}}, 25, 0},
        {{{"enabled", true}}, 25, 0},
        {{{"enabled", false}, {"coins_multiplier", 2}}, 25, 0},
        {nullptr, 25, 0},
        {{{"enabled", true}, {"coins_multiplier", 2}}, 0, 0},
        {{{"enabled", true}, {"coins_multiplier", 2}}, -5, 0},
        {{{"enabled", true}, {"coins_multiplier", 1e9}}, 2147483647, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinGameBonusCoinsMultiplier::fromObject(c.settings).getBonus(c.reward), c.bonus) << c.settings << " " << c.reward;
}

// The limit itself is excluded: a reward of 100 with a limit of 100 gets no offer. A reward of 1
// at 1.5 would earn 0.5, which is cut to 0, so there is nothing to offer either.
TEST_F(WinGameBonusCoinsTest, TheOfferNeedsARewardBelowTheLimitAVideoAndABonusToGive) {
    make(std::make_shared<DummyAdsController>(lm.loadingOverlay(), timers));
    struct Case {
        const char* name;
        Json settings;
        int32_t reward;
        bool offered;
    } cases[] = {
        {"a reward of 25 at 1.5", {{"enabled", true}, {"coins_multiplier", 1.5}, {"max_coins_limit_to_show_bonus", 100}}, 25, true},
        {"no coins earned", {{"enabled", true}, {"coins_multiplier", 1.5}, {"max_coins_limit_to_show_bonus", 100}}, 0, false},
        {"at the limit", {{"enabled", true}, {"coins_multiplier", 1.5}, {"max_coins_limit_to_show_bonus", 100}}, 100, false},
        {"no limit set", {{"enabled", true}, {"coins_multiplier", 2}}, 2147483646, true},
        {"off", {{"enabled", false}, {"coins_multiplier", 2}}, 25, false},
        {"a multiplier of 1", {{"enabled", true}, {"coins_multiplier", 1}}, 25, false},
        {"no settings", nullptr, 25, false},
        {"a bonus that rounds to nothing", {{"enabled", true}, {"coins_multiplier", 1.5}}, 1, false},
    };
    for (const auto& c : cases) {
        settings = WinGameBonusCoinsMultiplier::fromObject(c.settings);
        EXPECT_EQ(win->isAvailable(c.reward), c.offered) << c.name;
    }
    // Settings that would make the offer come first, so that the refusal below can only be due to
    // the disabled ads.
    settings = WinGameBonusCoinsMultiplier::fromObject(Json{{"enabled", true}, {"coins_multiplier", 2}});
    adsConfig.enabled = false;
    EXPECT_FALSE(win->isAvailable(25)) << "no video to show";
}

TEST_F(WinGameBonusCoinsTest, AWatchedDummyVideoAnswersOnceWithTheBonusAndTheLimitEndsTheOffer) {
    make(std::make_shared<DummyAdsController>(lm.loadingOverlay(), timers));
    // The reward is 10 + 5 + 10 = 25, and at 1.5 the bonus is 12.
    press(roundOf(10, {5, 10}));
    // Nothing may come up to 990 ms. The next 20 ms bring the total to 1010 ms, and the answer
    // must fall between the two.
    step(990);
    EXPECT_TRUE(answers.empty());
    step(20);
    ASSERT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 12}}));
    // The second watched video uses up the day's allowance, although the reward and the settings
    // would still allow an offer.
    press(roundOf(25, {}));
    step(1010);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_FALSE(win->isAvailable(25)) << "the day's limit of two videos is reached";
}

TEST_F(WinGameBonusCoinsTest, AnAbortedOrFailedVideoAnswersOnceWithoutABonus) {
    auto controller = std::make_shared<VideoController>();
    make(controller);
    press(roundOf(25, {}));
    controller->video->onResult(AdServiceResult::Available);
    controller->video->onResult(AdServiceResult::Started);
    // The video had already started, yet breaking it off pays nothing. The request still has to be
    // answered, with shown false and 0 coins.
    controller->video->onResult(AdServiceResult::Aborted);
    ASSERT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));
    press(roundOf(25, {}));
    // The error arrives before any video was available, so this covers a request that fails
    // without a start.
    controller->video->onResult(AdServiceResult::Error);
    ASSERT_EQ(answers.size(), 2u) << "an error ends the request";
    EXPECT_EQ(answers.back(), std::make_pair(false, 0));
    // A later video of another flow does not pay the ended request.
    ads->show(AdsManager::TYPE_REWARDED_VIDEO, "free_pack");
    controller->video->onResult(AdServiceResult::Available);
    controller->video->onResult(AdServiceResult::Started);
    controller->video->onResult(AdServiceResult::Finished);
    EXPECT_EQ(answers.size(), 2u);
}

}  // namespace
