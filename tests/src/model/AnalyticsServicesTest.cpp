// The attribution and app-event services over recording stand-ins of the
// platform's trackers: the events each operation sends, in order.
#include <gtest/gtest.h>

#include "model/analytics/AnalyticsServices.h"

using namespace game;
using runtime::Json;

namespace {

// The service takes its tracker by unique_ptr, so the test would lose sight of anything recorded
// inside it. The list therefore lives here, outside the tracker, which holds only a reference.
// Declare it before the service so that it outlives it.
struct Sent {
    std::vector<std::string> events;
};

class RecordingAttribution : public IAttributionTracker {
public:
    explicit RecordingAttribution(Sent& sent) : sent_(sent) {}
    void setDebug(bool debug) override { sent_.events.push_back(debug ? "debug on" : "debug off"); }
    void startTracking(const std::string& key, const std::string& app) override {
        sent_.events.push_back("start " + key + " " + app);
    }
    void setCustomerUserId(const std::string& id) override { sent_.events.push_back("user " + id); }
    void trackAppLaunch() override { sent_.events.push_back("launch"); }
    void trackEvent(const std::string& name, const std::string& parameters) override {
        sent_.events.push_back(name + " " + parameters);
    }
    // A fixed answer tells the two outcomes of UID() apart: "device-7" means the tracker was
    // asked, and an empty string means the service answered without it.
    std::string deviceId() const override { return "device-7"; }

private:
    Sent& sent_;
};

class RecordingAppEvents : public IAppEvents {
public:
    void logLearningFinished() override { events.push_back("tutorial completed"); }
    // The price goes through Json so that 4.99 prints as "4.99", where std::to_string would give
    // "4.990000". The unnamed last argument is left out of the entry, so a change in it goes
    // unnoticed by the tests.
    void logPurchaseInit(double price, const std::string& type, const std::string& id, uint32_t count,
                         const std::string& currency, const std::string& title, const std::string&) override {
        events.push_back("checkout " + Json(price).dump() + " " + type + " " + id + " " + std::to_string(count) + " " +
                         currency + " " + title);
    }
    // Only five of the seven arguments reach the entry. The last two strings are dropped, which is
    // why the expected purchase line ends at the currency while the checkout line goes on to the
    // title.
    void logPurchase(double price, const std::string& type, const std::string& id, uint32_t count,
                     const std::string& currency, const std::string&, const std::string&) override {
        events.push_back("purchase " + Json(price).dump() + " " + type + " " + id + " " + std::to_string(count) + " " +
                         currency);
    }
    void logCustomEvent(const std::string& name, const Json& record) override {
        events.push_back(name + " " + record.dump());
    }
    std::vector<std::string> events;
};

constexpr double DAY = 86'400'000;

// Install time is fixed and the current time is derived from it, so facts(2) describes a game
// installed exactly two days ago. Each island is said to end at level 18, which makes LevelId(1,
// 18) the end of an island and levels 5 and 6 ordinary ones.
AnalyticsGameFacts facts(double daysSinceInstall) {
    AnalyticsGameFacts f;
    f.installationTimeMs = [] { return 1'700'000'000'000.0; };
    f.nowMs = [daysSinceInstall] { return 1'700'000'000'000.0 + daysSinceInstall * DAY; };
    f.islandLastLevel = [](uint32_t) { return 18u; };
    return f;
}

// The count is a whole number here, yet both services send it as 5100.0, so the expected texts
// below spell it with the decimal.
const Json PAYMENT{{"price", 4.99}, {"currency", "USD"}, {"count", 5100}, {"purchaseCode", "com.vemoro.velkaro.coins_5100"},
                   {"name", "Pile"}, {"description", ""}};

}  // namespace

TEST(AttributionAnalytics, WithoutAKeyOrInADebugBuildNothingIsSentAndTheIdIsEmpty) {
    struct Case {
        const char* key;
        bool debug;
    } cases[] = {{"", false}, {"0123456789abcdefghijkl", true}};
    for (const auto& c : cases) {
        Sent sent;
        AppsFlyerAnalytics af(std::make_unique<RecordingAttribution>(sent), c.key, "app", c.debug, facts(1));
        af.onConnectedToBackend("u");
        af.onPaymentSuccess(PAYMENT);
        af.onFirstPurchase(PAYMENT);
        // The list is checked from construction on, so even the "debug off" and "start" entries
        // that open a normal run must be absent.
        EXPECT_TRUE(sent.events.empty());
        EXPECT_EQ(af.UID(), "");
    }
}

TEST(AttributionAnalytics, ItStartsWithItsKeyAndSendsPrefixedMilestonesAndPurchases) {
    Sent sent;
    AppsFlyerAnalytics af(std::make_unique<RecordingAttribution>(sent), "0123456789abcdefghijkl", "app", false, facts(2));
    EXPECT_EQ(af.UID(), "device-7");
    af.onConnectedToBackend("u1");
    // This learning step produces no event. Only "learning_complete" does, as the single
    // af_tutorial_complete entry in the expected list shows.
    af.onLearningAction(1, "2_game_won", 0, 0);
    af.onLearningAction(1, "learning_complete", 0, 0);
    // The island's last level sends the two island events and no af_passed_level_18. Level 5, in
    // the middle of the island, sends only its own level event.
    af.onLevelPassed(LevelId(1, 18), 900);
    af.onLevelPassed(LevelId(1, 5), 900);
    af.onFirstPurchase(PAYMENT);
    // The text is compared literally, so the alphabetical order of the keys and the form of the
    // numbers are part of the expectation.
    const std::string purchase =
        R"({"af_content_type":"coins","af_currency":"USD","af_price":4.99,"af_quantity":5100.0,"af_revenue":4.99})";
    EXPECT_EQ(sent.events, (std::vector<std::string>{
                               "debug off", "start 0123456789abcdefghijkl app", "user u1", "launch",
                               "af_tutorial_complete {}", "af_first_island_passed {}", R"(af_island_passed {"af_island":1})",
                               "af_passed_level_5 {}", "af_first_purchase " + purchase,
                               "af_first_purchase_in_3_days " + purchase, "af_first_purchase_in_week " + purchase}));

    Sent late;
    AppsFlyerAnalytics later(std::make_unique<RecordingAttribution>(late), "0123456789abcdefghijkl", "app", false, facts(10));
    // Construction has already recorded the debug and start entries. Clearing them leaves only
    // what the purchase sends: at ten days neither the three-day nor the week event is due, while
    // at two days both were.
    late.events.clear();
    later.onFirstPurchase(PAYMENT);
    EXPECT_EQ(late.events, (std::vector<std::string>{"af_first_purchase " + purchase}));
}

TEST(AppEventsAnalytics, LevelsPurchasesAndTheTutorialBecomeTheNetworksEvents) {
    RecordingAppEvents events;
    FacebookAnalytics fb(events, facts(2));
    fb.onLearningAction(1, "learning_complete", 0, 0);
    fb.onLearningAction(1, "2_game_won", 0, 0);
    // Level 18 sends level_passed and then both island events, whereas level 6 sends level_passed
    // and its own level_6_passed. The expected order is the order of these calls.
    fb.onLevelPassed(LevelId(1, 18), 900);
    fb.onLevelPassed(LevelId(1, 6), 120);
    fb.onPaymentInitialized(PAYMENT);
    fb.onPaymentSuccess(PAYMENT);
    fb.onFirstPurchase(PAYMENT);
    const std::string first = R"({"coins":5100.0,"currency":"USD","price":4.99})";
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"tutorial completed", R"(level_passed {"level":18,"score":900})",
                                        R"(island_passed {"island":1})", R"(first_island_passed {"island":1})",
                                        R"(level_passed {"level":6,"score":120})",
                                        R"(level_6_passed {"level":6,"score":120})",
                                        "checkout 4.99 Coins com.vemoro.velkaro.coins_5100 5100 USD Pile",
                                        "purchase 4.99 Coins com.vemoro.velkaro.coins_5100 5100 USD",
                                        "first_purchase " + first, "first_purchase_in_3_days " + first,
                                        "first_purchase_in_week " + first}));
}
