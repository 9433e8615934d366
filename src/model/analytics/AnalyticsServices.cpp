/*
 * Turns the game's progress and payment calls into named events for two outside services, one for
 * install attribution and one for social app events. Each handler reads the caller's JSON record
 * through tolerant helpers, builds a small record of its own and passes it on. The attribution
 * side sends its events through one gate that drops them when tracking was not started, while the
 * social side has no such gate. Both use the same game facts to recognise the end of an island and
 * purchases made soon after installation.
 */
#include "model/analytics/AnalyticsServices.h"

namespace game {

namespace {
constexpr double DAY_MS = 86'400'000;

// A missing key and a value of another type both give 0, so an incomplete payment record still
// produces an event instead of throwing.
double numberOf(const runtime::Json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_number() ? it->get<double>() : 0;
}
std::string textOf(const runtime::Json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// Without both time sources the answer is false, so no early-purchase event goes out. The limit
// itself is excluded: for 3 days, 259,199,999 ms after installation counts and 259,200,000 ms does
// not.
bool AnalyticsGameFacts::withinDays(double days) const {
    if (!installationTimeMs || !nowMs) return false;
    return nowMs() - installationTimeMs() < days * DAY_MS;
}

AppsFlyerAnalytics::AppsFlyerAnalytics(std::unique_ptr<IAttributionTracker> tracker, const std::string& devKey,
                                       const std::string& storeAppId, bool debugBuild, AnalyticsGameFacts facts)
    : facts_(std::move(facts)) {
    // Leaving tracker_ null is what marks the service as not started; track, onConnectedToBackend,
    // UID and started all test it. A tracker refused here is destroyed with the constructor's
    // argument.
    if (devKey.empty() || debugBuild || !tracker) return;
    tracker_ = std::move(tracker);
    tracker_->setDebug(debugBuild);
    tracker_->startTracking(devKey, storeAppId);
}

// Copies the parameters under prefixed keys, so {"price": 5} goes out as {"af_price":5}. The event
// name gets no prefix here, so callers pass it complete.
void AppsFlyerAnalytics::track(const std::string& name, const runtime::Json& parameters) {
    if (!tracker_) return;
    runtime::Json prefixed = runtime::Json::object();
    for (const auto& [key, value] : parameters.items()) prefixed["af_" + key] = value;
    tracker_->trackEvent(name, prefixed.dump());
}

// Revenue and price both carry the record's price; "count" becomes the quantity and is not
// multiplied into the revenue.
runtime::Json AppsFlyerAnalytics::purchase(const runtime::Json& data) {
    return {{"revenue", numberOf(data, "price")},
            {"content_type", "coins"},
            {"price", numberOf(data, "price")},
            {"quantity", numberOf(data, "count")},
            {"currency", textOf(data, "currency")}};
}

void AppsFlyerAnalytics::onConnectedToBackend(const std::string& userId) {
    if (!tracker_) return;
    // The user id is set before the launch is reported, so that the launch is sent with the id
    // already in place.
    tracker_->setCustomerUserId(userId);
    tracker_->trackAppLaunch();
}

void AppsFlyerAnalytics::onLearningAction(uint32_t, const std::string& action, uint32_t, uint32_t) {
    if (action == "learning_complete") track("af_tutorial_complete");
}

void AppsFlyerAnalytics::onLevelPassed(const LevelId& level, int32_t) {
    const uint32_t n = AnalyticsGameFacts::ordinal(level);
    // Gives the ordinal of an island's last level: if island 2 ends at level 18, (2 - 1) * 18 + 18
    // = 36. Without the lookup it gives 0, which no level numbered from 1 on an island numbered
    // from 1 can equal.
    const auto islandEnd = [&](uint32_t island) {
        return facts_.islandLastLevel ? AnalyticsGameFacts::ordinal(LevelId(island, facts_.islandLastLevel(island)))
                                      : 0u;
    };
    if (n == 5)
        track("af_passed_level_5");
    else if (n == 10)
        track("af_passed_level_10");
    else if (n == islandEnd(1))
        track("af_first_island_passed");
    else if (n == islandEnd(2))
        track("af_second_island_passed");
    // Stands outside the chain above, so finishing island 1 can send both the first-island event
    // and this general one.
    if (facts_.islandLastLevel && level.level() == facts_.islandLastLevel(level.island()))
        track("af_island_passed", {{"island", level.island()}});
}

void AppsFlyerAnalytics::onPaymentInitialized(const runtime::Json& data) {
    track("af_initial_checkout", {{"price", numberOf(data, "price")},
                                  {"content_type", "coins"},
                                  {"quantity", numberOf(data, "count")},
                                  {"currency", textOf(data, "currency")}});
}

void AppsFlyerAnalytics::onPaymentSuccess(const runtime::Json& data) { track("af_purchase", purchase(data)); }

void AppsFlyerAnalytics::onFirstPurchase(const runtime::Json& data) {
    const runtime::Json p = purchase(data);
    track("af_first_purchase", p);
    // The windows overlap: a first purchase on the second day sends all three events, one on the
    // fifth day sends the plain and the weekly event.
    if (facts_.withinDays(3)) track("af_first_purchase_in_3_days", p);
    if (facts_.withinDays(7)) track("af_first_purchase_in_week", p);
}

void FacebookAnalytics::onLearningAction(uint32_t, const std::string& action, uint32_t, uint32_t) {
    if (action == "2_game_won") events_.logLearningFinished();
}

void FacebookAnalytics::onLevelPassed(const LevelId& level, int32_t score) {
    const uint32_t n = AnalyticsGameFacts::ordinal(level);
    const runtime::Json record{{"level", n}, {"score", score}};
    events_.logCustomEvent("level_passed", record);
    // These checks are independent, unlike the attribution service's chain: ordinal 6 sends both
    // level_passed and level_6_passed, and the last level of island 1 adds island_passed and
    // first_island_passed.
    if (n == 6) events_.logCustomEvent("level_6_passed", record);
    if (n == 12) events_.logCustomEvent("level_12_passed", record);
    if (facts_.islandLastLevel && level.level() == facts_.islandLastLevel(level.island())) {
        const runtime::Json island{{"island", level.island()}};
        events_.logCustomEvent("island_passed", island);
        if (level.island() == 1) events_.logCustomEvent("first_island_passed", island);
        if (level.island() == 2) events_.logCustomEvent("second_island_passed", island);
    }
}

void FacebookAnalytics::onPaymentInitialized(const runtime::Json& d) {
    // The cast drops any fraction of the count, and an absent count is sent as 0.
    events_.logPurchaseInit(numberOf(d, "price"), "Coins", textOf(d, "purchaseCode"), uint32_t(numberOf(d, "count")),
                            textOf(d, "currency"), textOf(d, "name"), textOf(d, "description"));
}

void FacebookAnalytics::onPaymentSuccess(const runtime::Json& d) {
    events_.logPurchase(numberOf(d, "price"), "Coins", textOf(d, "purchaseCode"), uint32_t(numberOf(d, "count")),
                        textOf(d, "currency"), textOf(d, "name"), textOf(d, "description"));
}

void FacebookAnalytics::onFirstPurchase(const runtime::Json& d) {
    const runtime::Json record{{"price", numberOf(d, "price")}, {"currency", textOf(d, "currency")},
                               {"coins", numberOf(d, "count")}};
    // The plain event goes out whatever the purchase time; the two below add to it and share its
    // record.
    events_.logCustomEvent("first_purchase", record);
    if (facts_.withinDays(3)) events_.logCustomEvent("first_purchase_in_3_days", record);
    if (facts_.withinDays(7)) events_.logCustomEvent("first_purchase_in_week", record);
}

}  // namespace game
