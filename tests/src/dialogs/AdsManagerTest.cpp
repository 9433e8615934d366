// The game's ads manager over the dummy controller and over the service
// providers: the spinner, the day's limit and its 05:00 boundary, the lock
// after the service has no ads, and events that name their request.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/ads/AdProviders.h"
#include "dialogs/ads/PLKAdsManager.h"
#include "dialogs/alert/AlertDialog.h"
#include "model/analytics/Analytics.h"
#include "runtime/Timers.h"
#include "screen/audio/AudioEngine.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// The 64-bit type matters: 30 * 24 * HOUR, used below, is 2,592,000,000 and would overflow a
// signed 32-bit integer.
constexpr int64_t HOUR = 3600LL * 1000;
// Local time three hours ahead of UTC.
constexpr int64_t OFFSET = 3 * HOUR;
// 2027-01-01 00:00 local, in epoch milliseconds.
constexpr int64_t NEW_YEAR = 1798761600000LL - OFFSET;

// Drops every notice of a changed value; the tests read values back from ClientValuesStorage
// itself.
struct NoProxy : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

// The hook runs inside the report, after the event is stored, so a test can inspect what the
// manager has already done at exactly that moment.
struct AdsRecords : IAnalyticsService, IAdsAnalytics {
    std::function<void(const std::string&)> onEvent;
    std::vector<std::string> events, metas;
    void onAdsEvent(double, int32_t, const std::string& event, const std::string& meta) override {
        events.push_back(event);
        metas.push_back(meta);
        if (onEvent) onEvent(event);
    }
};

// A controller over the service providers, whose results the test plays.
class ServiceController final : public BaseAdsController {
public:
    // The providers are registered and also kept as members, so a result played by a test reaches
    // the same objects the manager works with. They exist by now, although declared further down,
    // because members are initialised before the constructor body runs.
    ServiceController() {
        addProvider(AdsManager::TYPE_INTERSTITIAL, interstitial);
        addProvider(AdsManager::TYPE_REWARDED_VIDEO, video);
        addProvider(AdsManager::TYPE_BANNER, banner);
    }
    void init(const std::string&, const std::string&) override {}
    void showInfo() override {}
    std::shared_ptr<InterstitialAdsProvider> interstitial = std::make_shared<InterstitialAdsProvider>();
    std::shared_ptr<RewardedVideoAdsProvider> video = std::make_shared<RewardedVideoAdsProvider>();
    std::shared_ptr<BannerAdsProvider> banner = std::make_shared<BannerAdsProvider>();
};

class AdsManagerTest : public DialogTest {
protected:
    // The storage has to be ready before make() creates a manager, which keeps its count and day
    // boundary there. The clock starts at 14:00 local time on 1 January.
    AdsManagerTest() {
        ClientValuesStorage::init(nullptr, std::make_shared<NoProxy>());
        Analytics::instance().addChild(&records);
        clock.setEpochMs(NEW_YEAR + 14 * HOUR);
    }
    ~AdsManagerTest() override {
        // The records are registered by address and are a member of this fixture, so they must be
        // taken out before the members are destroyed.
        Analytics::instance().removeChild(&records);
        ClientValuesStorage::reset();
    }
    std::unique_ptr<PLKAdsManager> make(std::shared_ptr<IAdsController> controller, AudioEngine* audio = nullptr) {
        PLKAdsManager::Env env;
        env.audio = audio;
        env.layers = &lm;
        // The settings, level and tutorial state are handed over as functions that read the
        // fixture's fields, so a test can change them after the manager is built. The manager also
        // keeps pointers into the fixture and must not outlive it.
        env.config = [this] { return config; };
        env.currentLevelOrdinal = [this] { return level; };
        env.learningPassed = [this] { return learningPassed; };
        env.clock = &clock;
        env.calendar = LocalCalendar::fixedOffset(OFFSET);
        auto m = std::make_unique<PLKAdsManager>(std::move(controller), std::move(env));
        m->init("app");
        m->onBackendLogin();
        // Listeners are attached after the login, so events raised by init or by the login itself
        // appear in neither heard nor changes.
        for (const auto& key : AdsEvents::all())
            m->addEventListener(key.name(), [this, name = std::string(key.name())](runtime::Event& e) {
                heard.push_back(name);
                requests.push_back(e.payload(runtime::EventKey<AdEvent>(name.c_str())).request);
            });
        m->addEventListener(PLKAdsManager::EVENT_STATUS_CHANGE, [this](runtime::Event&) { ++changes; });
        return m;
    }
    std::unique_ptr<PLKAdsManager> makeDummy() { return make(std::make_shared<DummyAdsController>(lm.loadingOverlay(), timers)); }
    // Advances one millisecond at a time and updates the timers after each, so a timer due after
    // 1000 ms has not fired at step 999.
    void step(int64_t ms) {
        for (int64_t t = 0; t < ms; ++t) {
            clock.advance(1);
            timers.update();
        }
    }
    bool alertShown() const {
        for (const auto& d : lm.currentDialogs())
            if (std::dynamic_pointer_cast<AlertDialog>(d)) return true;
        return false;
    }

    // Ads are enabled, with no minimum level and a limit of three a day.
    AdsConfig config{true, 0, 3};
    uint32_t level = 5;
    bool learningPassed = true;
    runtime::Timers timers{clock};
    AdsRecords records;
    std::vector<std::string> heard;
    std::vector<uint64_t> requests;
    int changes = 0;
};

TEST_F(AdsManagerTest, TheDummyVideoSpinsForASecondThenShowsPaysAndHides) {
    auto ads = makeDummy();
    ASSERT_TRUE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO));
    const uint64_t request = ads->show(AdsManager::TYPE_REWARDED_VIDEO, "free_pack");
    EXPECT_EQ(lm.loadingOverlay().processCount(), 1u);
    step(999);
    EXPECT_EQ(lm.loadingOverlay().processCount(), 1u);
    EXPECT_TRUE(heard.empty());
    step(1);
    EXPECT_EQ(lm.loadingOverlay().processCount(), 0u);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "success", "hidden"}));
    // The number returned by show comes back in each of its events, which lets a caller tell its
    // own request from others.
    EXPECT_EQ(requests, (std::vector<uint64_t>{request, request, request}));
    EXPECT_EQ(ads->adsShownToday(), 1);
    EXPECT_EQ(ClientValuesStorage::getValue(PLKAdsManager::ADS_SHOWN_KEY), Json(1));
    EXPECT_EQ(records.events, (std::vector<std::string>{"shown", "success"})) << "no record of hidden";
    EXPECT_EQ(records.metas.back(), "free_pack");
}

TEST_F(AdsManagerTest, TheDailyLimitEndsAtTheNextFiveOClockBoundaryWithAChange) {
    auto ads = makeDummy();
    // From 14:00 on 1 January the next boundary is 05:00 on 2 January, 29 hours after NEW_YEAR.
    const double boundary = double(NEW_YEAR + 24 * HOUR + 5 * HOUR);
    EXPECT_EQ(ads->nextDayBoundary(), boundary);
    // Each round needs the full 1000 ms for the dummy ad to end and count; three rounds use up the
    // day's limit of 3.
    for (int i = 0; i < 3; ++i) {
        ads->show(AdsManager::TYPE_REWARDED_VIDEO, "win_bonus_coins");
        step(1000);
    }
    EXPECT_EQ(ads->adsShownToday(), 3);
    EXPECT_FALSE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO));
    clock.setEpochMs(int64_t(boundary));
    changes = 0;
    EXPECT_FALSE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO)) << "the boundary's own millisecond is still the old day";
    EXPECT_EQ(changes, 0);
    clock.setEpochMs(int64_t(boundary) + 1);
    // The query itself starts the new day: no timer step or login happens in between. It resets
    // the count, moves the boundary on by 24 hours and raises one change, so isAvailable is not a
    // pure read.
    EXPECT_TRUE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ads->adsShownToday(), 0);
    EXPECT_EQ(ads->nextDayBoundary(), boundary + 24 * HOUR);
    EXPECT_EQ(ClientValuesStorage::getValue(PLKAdsManager::NEXT_DAY_KEY), Json(boundary + 24 * HOUR));
}

TEST_F(AdsManagerTest, ARolloverBeforeFiveRunsTheDayToFiveOfTheFollowingDay) {
    struct Case {
        const char* name;
        int64_t localTime;  // since 2027-01-01 00:00 local
        int64_t boundary;
    } cases[] = {
        {"at 02:00", 2 * HOUR, 24 * HOUR + 5 * HOUR},
        {"at 05:00", 5 * HOUR, 24 * HOUR + 5 * HOUR},
        {"at 23:59 on the last of January", 30 * 24 * HOUR + 23 * HOUR, 31 * 24 * HOUR + 5 * HOUR},
    };
    // At 02:00 the boundary is not the 05:00 three hours away but the one 27 hours away, on the
    // following day. The last case crosses into February: 31 * 24 + 5 hours is 05:00 on 1
    // February. Storage is not cleared between the cases, so values saved by one manager are there
    // for the next.
    for (const auto& c : cases) {
        clock.setEpochMs(NEW_YEAR + c.localTime);
        changes = 0;
        auto ads = makeDummy();
        EXPECT_EQ(ads->nextDayBoundary(), double(NEW_YEAR + c.boundary)) << c.name;
    }
    // A saved boundary that has passed starts a new day at login, with "change".
    ClientValuesStorage::setValue(PLKAdsManager::ADS_SHOWN_KEY, 3);
    // This boundary lies one millisecond before the clock set below, so it has just passed. Had
    // the old day gone on, the saved count of 3 would have used up the limit.
    ClientValuesStorage::setValue(PLKAdsManager::NEXT_DAY_KEY, double(NEW_YEAR + 2 * HOUR));
    clock.setEpochMs(NEW_YEAR + 2 * HOUR + 1);
    auto ads = makeDummy();
    EXPECT_EQ(ads->adsShownToday(), 0);
    EXPECT_EQ(ads->nextDayBoundary(), double(NEW_YEAR + 24 * HOUR + 5 * HOUR));
    EXPECT_TRUE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO));
}

TEST_F(AdsManagerTest, TheSettingsTheLevelAndTheTutorialDecideTheOffer) {
    auto ads = makeDummy();
    struct Case {
        const char* name;
        AdsConfig config;
        uint32_t level;
        bool learningPassed;
        bool available;
    } cases[] = {
        {"on", {true, 5, 3}, 5, true, true},
        {"no settings", AdsConfig::fromObject(nullptr), 5, true, false},
        {"below the minimum level", {true, 6, 3}, 5, true, false},
        {"in the tutorial", {true, 0, 3}, 5, false, false},
        {"no daily limit", AdsConfig::fromObject(Json{{"enabled", true}, {"day_limit", 0}}), 1, true, true},
    };
    // One manager serves all the cases, which shows that it reads the settings, level and tutorial
    // state anew for each query. In the last case a day limit of 0 means unlimited, not none.
    for (const auto& c : cases) {
        config = c.config;
        level = c.level;
        learningPassed = c.learningPassed;
        EXPECT_EQ(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO), c.available) << c.name;
    }
}

TEST_F(AdsManagerTest, AServiceWithoutVideosEndsTheSpinnerAlertsLocksAndThenRecords) {
    auto controller = std::make_shared<ServiceController>();
    auto ads = make(controller);
    ads->show(AdsManager::TYPE_REWARDED_VIDEO, "free_pack");
    // The service has to load the video first, so "request" is heard at once, whereas the dummy
    // controller never raises it.
    EXPECT_EQ(heard, std::vector<std::string>{"request"});
    EXPECT_EQ(lm.loadingOverlay().processCount(), 1u);
    bool checked = false;
    // The checks run in the middle of the manager's handling, when the analytics record is
    // written. At that point heard holds only "request", since the listeners are told afterwards.
    records.onEvent = [&](const std::string& event) {
        if (event != "unavailable") return;
        checked = true;
        EXPECT_EQ(lm.loadingOverlay().processCount(), 0u) << "spinner off first";
        EXPECT_TRUE(alertShown()) << "then the alert";
        EXPECT_TRUE(ads->locked()) << "then the lock, before the record";
        EXPECT_EQ(heard.size(), 1u) << "callers hear it last";
    };
    changes = 0;
    controller->video->onResult(AdServiceResult::NotAvailable);
    // Without this check the test would pass even if the event were never recorded and the hook's
    // expectations never ran.
    EXPECT_TRUE(checked);
    EXPECT_EQ(heard.back(), "unavailable");
    // The single change comes from the lock; no ad was shown and no day boundary has passed.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO));
    // Only the next day's boundary lifts the lock.
    clock.setEpochMs(NEW_YEAR + 29 * HOUR + 1);
    // The lock ends one millisecond after 05:00 on 2 January, and again the query itself notices
    // it.
    EXPECT_TRUE(ads->isAvailable(AdsManager::TYPE_REWARDED_VIDEO));
}

TEST_F(AdsManagerTest, AnInterstitialWithoutAdsAlertsButDoesNotLockAndAClickPays) {
    auto controller = std::make_shared<ServiceController>();
    auto ads = make(controller);
    ads->show(AdsManager::TYPE_INTERSTITIAL, "testing");
    controller->interstitial->onResult(AdServiceResult::NotAvailable);
    // The same service result is an "error" for an interstitial but "unavailable" for a video, and
    // only the latter locks the ads.
    EXPECT_EQ(heard.back(), "error");
    EXPECT_TRUE(alertShown());
    EXPECT_FALSE(ads->locked());
    EXPECT_EQ(lm.loadingOverlay().processCount(), 0u);
    heard.clear();
    ads->show(AdsManager::TYPE_INTERSTITIAL, "testing");
    controller->interstitial->onResult(AdServiceResult::Available);
    EXPECT_FALSE(controller->interstitial->isLoaded()) << "a loaded interstitial is shown at once";
    controller->interstitial->onResult(AdServiceResult::Started);
    // Closing after a click yields "success" as well as "hidden", so this ad counts for the day.
    // The failed request before it did not, which leaves the count at 1.
    controller->interstitial->onResult(AdServiceResult::ClosedAfterClick);
    EXPECT_EQ(heard, (std::vector<std::string>{"request", "loaded", "shown", "success", "hidden"}));
    EXPECT_EQ(ads->adsShownToday(), 1);
}

TEST_F(AdsManagerTest, AnAbortedVideoPaysNothingAndEachRequestsEventsCarryItsNumber) {
    auto controller = std::make_shared<ServiceController>();
    auto ads = make(controller);
    const uint64_t first = ads->show(AdsManager::TYPE_REWARDED_VIDEO, "free_pack");
    controller->video->onResult(AdServiceResult::Available);
    controller->video->onResult(AdServiceResult::Started);
    // An aborted video gives "skipped" where a finished one gives "success". Both end with
    // "hidden", so that event alone says nothing about payment.
    controller->video->onResult(AdServiceResult::Aborted);
    const uint64_t second = ads->show(AdsManager::TYPE_REWARDED_VIDEO, "win_bonus_coins");
    controller->video->onResult(AdServiceResult::Available);
    controller->video->onResult(AdServiceResult::Started);
    controller->video->onResult(AdServiceResult::Finished);
    EXPECT_NE(first, second);
    EXPECT_EQ(heard, (std::vector<std::string>{"request", "loaded", "shown", "skipped", "hidden", "request", "loaded",
                                               "shown", "success", "hidden"}));
    EXPECT_EQ(requests, (std::vector<uint64_t>{first, first, first, first, first, second, second, second, second, second}));
    // Two videos were shown but only the finished one counts towards the limit.
    EXPECT_EQ(ads->adsShownToday(), 1);
}

// The music is off while an ad plays and back after it, and the player's
// setting is never touched: a run that ends while the ad shows (the provider
// says "shown", never "hidden") starts the next run with the music on.
TEST_F(AdsManagerTest, TheMusicIsOffDuringAnAdWithoutChangingTheSettingSoARunEndedMidAdKeepsItOn) {
    auto audio = std::make_unique<AudioEngine>(*tweens);
    audio->setSavedStates();
    ASSERT_TRUE(audio->isBGEnabled());
    // The saved setting is kept for comparison as it is, so the later check holds whatever form
    // the engine stores it in.
    const auto setting = ClientValuesStorage::getValue(AudioEngine::BG_STATE_KEY);
    {
        // The manager holds a plain pointer to the engine, so this inner scope destroys it before
        // audio is reset below.
        auto controller = std::make_shared<ServiceController>();
        auto ads = make(controller, audio.get());
        ads->show(AdsManager::TYPE_REWARDED_VIDEO, "free_pack");
        controller->video->onResult(AdServiceResult::Available);
        controller->video->onResult(AdServiceResult::Started);
        controller->video->onResult(AdServiceResult::Finished);
        EXPECT_EQ(heard, (std::vector<std::string>{"request", "loaded", "shown", "success", "hidden"}));
        EXPECT_TRUE(audio->isBGEnabled()) << "the music is back after the ad";

        // The second ad stops at "shown": without a Finished or Aborted result nothing turns the
        // music back on in this run.
        ads->show(AdsManager::TYPE_REWARDED_VIDEO, "free_pack");
        controller->video->onResult(AdServiceResult::Available);
        controller->video->onResult(AdServiceResult::Started);
        EXPECT_FALSE(audio->isBGEnabled()) << "no music while the ad plays";
        EXPECT_EQ(ClientValuesStorage::getValue(AudioEngine::BG_STATE_KEY), setting) << "the setting stays as it was";
        // The run ends here, the ad still on screen.
    }
    audio.reset();
    // The new engine knows the earlier run only through ClientValuesStorage, which lives on in the
    // fixture. Had the ad's silence been saved as the player's setting, this engine would start
    // without music.
    AudioEngine next(*tweens);
    next.setSavedStates();
    EXPECT_TRUE(next.isBGEnabled()) << "the next run starts with the music on";
}

TEST_F(AdsManagerTest, ABannerIsRequestedAnewEachTimeItIsShown) {
    auto controller = std::make_shared<ServiceController>();
    auto ads = make(controller);
    for (int i = 0; i < 2; ++i) {
        // The second round shows that an earlier Available result is not reused: a banner that had
        // already been loaded still raises a new "request", so two are counted.
        ads->show(AdsManager::TYPE_BANNER, "testing");
        controller->banner->onResult(AdServiceResult::Available);
    }
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "request"), 2);
}

}  // namespace
