/*
 * Drives the player model from outside: tests feed it JSON as a server would send it, then read
 * the getters back and count bindings and notifications. A fake backend, a manual clock and a fake
 * top source let a test decide when an answer or a moment arrives. Settings, prices, the island
 * catalogue and the help desk and tracker set-up are reached through static calls and so are
 * shared by the tests. Tests that fill them therefore reset them, and objects lent by pointer must
 * outlive their use.
 */
#include <gtest/gtest.h>

#include "core/binding/Binding.h"
#include "core/bug_tracker/BugTracker.h"
#include "core/bug_tracker/BugTrackerError.h"
#include "core/configuration/CommonConfig.h"
#include "core/loading/LoadingController.h"
#include "core/services/ZenDeskHelper.h"
#include "core/notifications/NotificationCenter.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "model/analytics/RemoteLogsTracker.h"
#include "player/Player.h"

using namespace game;
using runtime::Json;

namespace {

// Counts the notifications posted under the names it listens for.
class Counter : public NotificationObserver {
public:
    // names_ is initialised before the loop reads it. "on" is the key that notificationHandler()
    // matches, so the two strings must stay the same.
    explicit Counter(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& n : names_) NotificationCenter::addObserver(n, *this, "on");
    }
    // The handlers capture this, so they have to be gone from the center before the counter is; a
    // post after that would write to a dead object.
    ~Counter() override { NotificationCenter::removeObserverForAllNotifications(this); }
    // Answers the lookup by method name: "on" gives a handler that adds one and ignores the
    // payload, while another name gives an empty handler.
    NotificationHandler notificationHandler(std::string_view method) override {
        if (method != "on") return {};
        return [this](const std::any&) { ++count; };
    }
    // One total over all the names given. A test that wants separate totals makes one Counter per
    // name, as ProfileKeys does for boosters and wild cards.
    int count = 0;

private:
    std::vector<std::string> names_;
};

struct FakeBackend : IPlayerBackend {
    void claimFreeLive() override { ++claims; }
    // Records the item before answering, so bought also holds refused purchases. The callback runs
    // inside this call, which lets a test check the answer on the next line without waiting.
    void buyItem(const IBuyable& item, std::function<void(bool, const std::string&)> callback) override {
        bought.push_back(item.id());
        callback(succeed, succeed ? "" : "no money");
    }
    int claims = 0;
    // Read at each purchase, so a test can switch it off halfway to have the following purchases
    // refused with "no money".
    bool succeed = true;
    std::vector<std::string> bought;
};

// Builds a catalogue with ids counted from 1. The values follow from the level number, so tests
// can predict them: level 3 costs 100 * 3 = 300 and is the one hard level of its island.
Json islands(int count, int levels) {
    Json list = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json ls = Json::array();
        for (int l = 1; l <= levels; ++l) ls.push_back({{"id", l}, {"price", 100 * l}, {"is_hard", l == 3}, {"boosters", {"MagicEye"}}});
        list.push_back({{"id", i}, {"levels", ls}});
    }
    return list;
}

// Gives a test a catalogue of 3 islands with 18 levels each. It resets before it fills, so that
// nothing left by an earlier test shows through, and clears both storages again afterwards.
struct CatalogueFixture : ::testing::Test {
    void SetUp() override {
        Constants::reset();
        Constants::init(Json::object());
        IslandsStorage::reset();
        IslandsStorage::init(islands(3, 18));
    }
    void TearDown() override {
        IslandsStorage::reset();
        Constants::reset();
    }
};

}  // namespace

TEST(PlayerModel, ProfileKeys) {
    Player player;
    Counter boosters({PlayerNotifications::BOOSTERS_UPDATED}), wild({PlayerNotifications::WILD_CARDS_UPDATED});
    int coinsUpdates = 0;
    // The callback writes to a local by reference, so the returned id is kept and unbound before
    // the test ends.
    const BindingId id = Binding::bindToFunction(player, "coinsCount", [&](const Json&, const Json&, const std::string&,
                                                                           const BindingDescription&) { ++coinsUpdates; });
    // Boosters come as a plain list of names in which repeats are the amount: three "MagicEye"
    // entries mean 3 owned. "Nope" and the key "unknown" stand for input the player must get past
    // without upsetting the rest.
    player.updateProfile(Json::parse(R"({"coins": 250, "wildCards": 3, "boosters": ["MagicEye", "MagicEye", "Nope", "MagicEye"],
        "vmpt": "card", "session_num": 12, "userId": "u-7", "unknown": 1})"));
    EXPECT_EQ(player.coinsCount(), 250u);
    EXPECT_EQ(coinsUpdates, 1);
    EXPECT_EQ(player.wildCardsCount(), 3u);
    EXPECT_EQ(player.getBoosterAmount("MagicEye"), 3u);
    player.useBooster("MagicEye");
    EXPECT_EQ(player.getBoosterAmount("MagicEye"), 2u);
    player.useBooster("StreakDoubler");  // none owned: nothing
    // One post for the profile and one for the booster really used; the attempt with none owned
    // adds nothing.
    EXPECT_EQ(boosters.count, 2);
    EXPECT_EQ(player.paymentType(), "card");
    EXPECT_EQ(player.sessionIdx(), 12u);
    EXPECT_EQ(player.userId(), "u-7");
    player.updateProfile(Json{{"coins", -40}, {"wildCards", -2}});  // negative counts clamp at 0
    EXPECT_EQ(player.coinsCount(), 0u);
    EXPECT_EQ(player.wildCardsCount(), 0u);
    // The count is unsigned, so taking one from 0 without a check would wrap to a huge number
    // instead of staying at 0.
    player.useWildCard();
    EXPECT_EQ(player.wildCardsCount(), 0u);
    // The total adds up as one post for each of the two profiles and one for useWildCard(), which
    // unlike useBooster() still posts when none is left.
    EXPECT_EQ(wild.count, 3);
    Binding::unbind(id);
}

// The server's id of the player reaches everything that names the player to
// outside services, as the profile of an answer brings it (and a later one
// replaces it): the help desk's report page, the loading tracker's reports and
// every later error report.
TEST(PlayerModel, TheServersUserIdNamesThePlayerToTheHelpDeskTrackerAndErrorReports) {
    ASSERT_TRUE(CommonConfig::load(R"(<build><application name="plk"/>
        <support help_url="https://help.example/hc" report_url="https://help.example/new"/></build>)"));
    ZenDeskHelper::reset();
    std::vector<runtime::HttpRequest> sent;
    RemoteLogsTracker::Environment env;
    env.host = "https://tracker.test";
    // Answers inside the call with status 200 and a session id. That lets startLoading() go on
    // from opening the session to its first report at once, so both requests are in sent when it
    // returns.
    env.send = [&](runtime::HttpRequest request, RemoteLogsTracker::Complete complete) {
        sent.push_back(request);
        runtime::HttpResponse answer;
        answer.status = 200;
        answer.body = runtime::toBytes(R"({"id": 3})");
        complete(answer);
    };
    RemoteLogsTracker::install(env);
    runtime::HttpClient http;
    {
        // The inner block ends the tracker, the player and the loading controller before the
        // static helpers are reset below. The HTTP client is declared outside it, so it outlives
        // the tracker that was given its address.
        BugTracker tracker("", "1", "plk", std::nullopt, &http);
        Player player;
        EXPECT_EQ(ZenDeskHelper::generateReportUrl().find("vmid="), std::string::npos) << "no id before the profile";
        // The id holds a space, & and = on purpose. In the URL they must become %20, %26 and %3D,
        // or the id would stop at "u 7" and a false vmpt parameter would follow. The error report
        // and the form field carry the raw text.
        player.updateProfile(Json{{"coins", 5}, {"userId", "u 7&vmpt=x"}});
        const std::string url = ZenDeskHelper::generateReportUrl();
        EXPECT_NE(url.find("&vmid=u%207%26vmpt%3Dx"), std::string::npos) << url;
        EXPECT_EQ(tracker.buildReport(BugTrackerError("1", "E", "m"), {})["social_id"], "u 7&vmpt=x");
        LoadingController loading;
        RemoteLogsTracker::startLoading(&loading);
        // Has to stop the test on failure, because the next lines index sent[1].
        ASSERT_EQ(sent.size(), 2u) << "the session, then the first report";
        ASSERT_FALSE(sent[1].form.empty());
        EXPECT_EQ(sent[1].form[0], (std::pair<std::string, std::string>("userId", "u 7&vmpt=x")));
        // Ends the loading while the controller passed to startLoading() still exists.
        RemoteLogsTracker::finishLoading();

        player.updateProfile(Json{{"userId", 9001}});  // a number is taken as its text
        EXPECT_NE(ZenDeskHelper::generateReportUrl().find("&vmid=9001"), std::string::npos);
        // The same tracker, built before either profile, must now give the new id, so an id fixed
        // at construction would fail here.
        EXPECT_EQ(tracker.buildReport(BugTrackerError("1", "E", "m"), {})["social_id"], "9001");
    }
    // The installed send function refers to the local sent list, so it is dropped before that list
    // goes out of scope.
    RemoteLogsTracker::reset();
    ZenDeskHelper::reset();
    // Replaces the loaded configuration with an empty one, so the help desk addresses above don't
    // carry over to later tests.
    CommonConfig::load("<build/>");
}

namespace {

// A booster as the shop sells it, priced from the price list.
struct MagicEyeItem : IBuyable {
    // Looked up at each call, so a test changes the price of the same item by calling
    // PricesStorage::init() again.
    Price price() const override { return PricesStorage::getBoosterPrice(id()); }
    std::string type() const override { return "Booster"; }
    std::string id() const override { return BoosterIds::MAGIC_EYE; }
    uint32_t count() const override { return 1; }
    std::string logName() const override { return id(); }
};

}  // namespace

TEST(PlayerModel, ResourcesAndPurchases) {
    Constants::reset();
    FakeBackend backend;
    runtime::ManualClock clock(1000);
    // The backend and the clock are declared before the player, so they are destroyed after it.
    Player player(&backend, clock);
    player.updateProfile(Json{{"coins", 100}, {"lives", {{"count", 2}}}});
    // Having exactly the price is enough: 100 coins pay for 100 but not for 101, and the same edge
    // is checked for lives with 2 and 3.
    EXPECT_TRUE(player.enoughResources(Price(100)));
    EXPECT_FALSE(player.enoughResources(Price(101)));
    EXPECT_TRUE(player.enoughResources(Price(2, Currency::LIVES)));
    EXPECT_FALSE(player.enoughResources(Price(3, Currency::LIVES)));
    // While infinite lives run, the count no longer matters: 0 lives still cover a price of 99.
    player.updateProfile(Json{{"lives", {{"count", 0}, {"infiniteTimeLeft", 3600000}}}});
    EXPECT_TRUE(player.enoughResources(Price(99, Currency::LIVES)));

    std::vector<bool> answers;
    // Must come before the price list is filled, since at 40 the item would be affordable with 100
    // coins.
    player.buyItem(MagicEyeItem(), [&](bool ok) { answers.push_back(ok); });  // costs too much
    PricesStorage::init(Json{{"booster", 40}});
    player.buyItem(MagicEyeItem(), [&](bool ok) { answers.push_back(ok); });
    backend.succeed = false;
    player.buyItem(MagicEyeItem(), [&](bool ok) { answers.push_back(ok); });
    player.buyItem(RefillLivesPurchase(1, true), [&](bool ok) { answers.push_back(ok); });
    // Four calls give four answers but only three backend entries: the first purchase is never
    // sent, yet its callback still gets false. The last two are sent and refused.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(backend.bought, (std::vector<std::string>{"MagicEye", "MagicEye", "RefillLives"}));
    EXPECT_EQ(player.coinsCount(), 100u);  // balances only change by the server's profile
    PricesStorage::reset();
}

// Every purchase answer is recorded in the purchase log; a failed one also
// shows the error alert with the server's text. A purchase that is not sent
// (too dear, or not for coins) records and shows nothing.
TEST(PlayerModel, PurchaseAnswersAreLoggedAndFailuresAlerted) {
    struct RecordingLog : IPaymentLog {
        void buyItem(const IBuyable& item) override { items.push_back(item.id() + " x" + std::to_string(item.count())); }
        std::vector<std::string> items;
    } log;
    Constants::reset();
    FakeBackend backend;
    runtime::ManualClock clock(1000);
    Player player(&backend, clock);
    player.setPaymentLog(&log);
    std::vector<std::pair<std::string, std::string>> alerts;
    player.setAlertHandler([&](const std::string& title, const std::string& text) { alerts.emplace_back(title, text); });
    player.updateProfile(Json{{"coins", 100}});
    PricesStorage::init(Json{{"booster", 40}});
    std::vector<bool> answers;
    player.buyItem(MagicEyeItem(), [&](bool ok) { answers.push_back(ok); });
    backend.succeed = false;
    player.buyItem(MagicEyeItem(), [&](bool ok) { answers.push_back(ok); });
    // The player still has 100 coins, so at 400 this purchase is not sent. The caller hears false,
    // but the log stays at two items and the alerts at one.
    PricesStorage::init(Json{{"booster", 400}});
    player.buyItem(MagicEyeItem(), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(log.items, (std::vector<std::string>{"MagicEye x1", "MagicEye x1"}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, loc("error_title"));
    // The alert joins the localized message and the text the backend passed to the callback, so a
    // change to the fake's "no money" has to be made here too.
    EXPECT_EQ(alerts[0].second, loc("purchase_error_message") + "no money");
    PricesStorage::reset();
}

TEST(PlayerModel, FriendsAndSocialData) {
    Player player;
    player.updateSocialData(Json{{"uid", "me"}, {"first_name", "Ann"}, {"age", 30}});
    EXPECT_EQ(player.socialId(), "me");
    EXPECT_EQ(player.socialField("first_name"), "Ann");
    player.setAppFriends({Json{{"uid", "b"}}});
    player.fillFriends({Json{{"uid", "a"}}, Json{{"uid", "b"}}, Json{{"uid", "c"}}});
    // Friend "b" already uses the app, which leaves "a" and "c" in the order given; the size is
    // asserted first because the next line reads index 1.
    ASSERT_EQ(player.notAppFriends().size(), 2u);
    EXPECT_EQ(player.notAppFriends()[1]["uid"], "c");
    EXPECT_TRUE(player.getFriend("c"));
    EXPECT_FALSE(player.getFriend("z"));
    // Clearing drops the app friends and the player's own fields but keeps the list of all
    // friends, and allFriendsGot() is false afterwards. The age, 30 before, then reads as 0.
    player.clearSocialData();
    EXPECT_TRUE(player.appFriends().empty());
    EXPECT_EQ(player.allFriends().size(), 3u);
    EXPECT_FALSE(player.allFriendsGot());
    EXPECT_EQ(player.socialField("age"), 0);
}

TEST(Lives, CountdownAndClaims) {
    Constants::reset();
    runtime::ManualClock clock(1000);
    runtime::Timers timers(clock);
    int claims = 0;
    LivesController lives([&] { ++claims; }, clock, &timers);
    int countUpdates = 0;
    const BindingId id = Binding::bindToFunction(lives, "count", [&](const Json&, const Json&, const std::string&,
                                                                     const BindingDescription&) { ++countUpdates; });
    // Five lives are the maximum here, so no wait is running: the time left is negative and no
    // timer is started.
    lives.update(Json{{"count", 5}, {"nextTime", 0}});
    EXPECT_TRUE(lives.isMaximum());
    EXPECT_EQ(lives.neededCount(), 0u);
    EXPECT_LT(lives.nextLifeTimeLeft(), 0);
    EXPECT_EQ(timers.size(), 0u);

    // The wait arrives as text and is still read as a number. It is counted from the update, so
    // with the clock at 1000 the next life is due at 91000.
    lives.update(Json{{"count", 2}, {"nextTime", "90000"}});
    EXPECT_EQ(lives.nextLifeTimeLeft(), 90000);
    // Stops one unit short of the wait to show that the claim isn't early; the single unit added
    // next brings the one claim.
    clock.advance(89999);
    timers.update();
    EXPECT_EQ(claims, 0);
    clock.advance(1);
    timers.update();
    EXPECT_EQ(claims, 1);
    clock.advance(5000);
    lives.recalcTime();  // claimed already since the last update
    EXPECT_EQ(claims, 1);
    lives.update(Json{{"count", 2}, {"nextTime", -50}});  // a negative wait counts as none
    EXPECT_EQ(timers.size(), 0u);

    lives.update(Json{{"count", 5}, {"infiniteTimeLeft", 3600000}, {"refillFree", true}});
    EXPECT_TRUE(lives.isInfiniteLives());
    EXPECT_TRUE(lives.fullLives());
    EXPECT_TRUE(lives.refillFree());
    EXPECT_EQ(timers.size(), 1u);  // runs although lives are full
    // The dialog's time is in seconds, while the payload is in milliseconds: 3600000 / 1000 =
    // 3600.
    EXPECT_EQ(lives.createInfiniteLivesDialog(2).second, 3600.0);
    lives.update(Json{{"count", 5}});
    EXPECT_EQ(countUpdates, 3);  // 0 -> 5, 5 -> 2, 2 -> 5: repeated counts are not reported
    Binding::unbind(id);
}

TEST(Progress, LastPassedLevelAndCurrentLevel) {
    Constants::reset();
    Constants::init(Json::object());
    IslandsStorage::reset();
    IslandsStorage::init(islands(3, 18));
    PlayerProgress progress;
    // A level with 0 stars is not passed, so island 2 doesn't count yet. The last passed level is
    // 1-2, which makes 1-3 the current one.
    progress.init(Json::parse(R"({"1": {"1": {"stars": 7, "score": 900}, "2": {"stars": 1}}, "2": {"1": {"stars": 0}}})"));
    EXPECT_EQ(progress.currentLevel(), LevelId(1, 3));
    EXPECT_EQ(progress.levelScore(LevelId(1, 1)), 900u);
    EXPECT_EQ(progress.levelStars(LevelId(1, 1)).mask(), 7u);
    EXPECT_EQ(progress.levelStars(LevelId(3, 3)).mask(), 0u);
    // A second init() replaces the first. The last passed level goes by island and level, not by
    // the order of the keys, and gaps don't matter: 2-3 is the furthest, so 2-4 is current.
    progress.init(Json::parse(R"({"1": {"18": {"stars": 1}, "5": {"stars": 3}}, "2": {"3": {"stars": 1}}})"));
    EXPECT_EQ(progress.currentLevel(), LevelId(2, 4));
    PlayerProgress empty;
    // A null payload still counts as initialised and starts the player at the first level.
    empty.init(Json());
    EXPECT_EQ(empty.currentLevel(), LevelId(1, 1));
    EXPECT_TRUE(empty.isInited());

    Counter updates({PlayerNotifications::PROGRESS_UPDATE});
    progress.updateLevelScore(LevelId(1, 9), 50, LevelStars::createFromMask(1));  // not the current level
    EXPECT_EQ(updates.count, 0);
    // Passing the current level, 2-4, is what posts the update and moves the player on to 2-5; the
    // older level above did neither.
    progress.updateLevelScore(LevelId(2, 4), 300, LevelStars::createFromMask(2));
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(progress.currentLevel(), LevelId(2, 5));
    progress.updateLevelScore(LevelId(2, 4), 100, LevelStars::createFromMask(1));
    // Stars are bits that add up: mask 2 from the first pass and mask 1 from the replay give 3.
    EXPECT_EQ(progress.levelStars(LevelId(2, 4)).mask(), 3u);  // stars are never lost
    EXPECT_EQ(progress.levelScore(LevelId(2, 4)), 100u);       // the new score replaces the old

    // Friends "a" and "c" are expected one level past their lastLevel: 1-18 crosses over to 2-1,
    // and 1-4 gives 1-5. Friend "b" is expected at 3-5 itself.
    progress.initFriendsProgress(Json::parse(R"([{"id": "a", "lastLevel": {"island": 1, "level": 18}},
        {"id": "b", "lastLevel": {"island": 3, "level": 5}}, {"id": "c", "lastLevel": {"island": 1, "level": 4}}])"));
    EXPECT_EQ(progress.getFriendIdsAtLevel(2, 1), (std::vector<std::string>{"a"}));
    EXPECT_EQ(progress.getFriendIdsAtLevel(3, 5), (std::vector<std::string>{"b"}));
    EXPECT_EQ(progress.getFriendIdsAtLevel(1, 5), (std::vector<std::string>{"c"}));
    IslandsStorage::reset();
    Constants::reset();
}

TEST_F(CatalogueFixture, OrdinalsAndNextLevels) {
    // Story islands count 18 levels each, so the ordinal is (island - 1) * 18 + level: 18 + 5 =
    // 23.
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(2, 5), 23u);
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(3, 18), 54u);
    // A level number past 18 lands on a later island's ordinal: the story's entries
    // are keyed by ordinal, so island 13's level 21 is island 14's level 3.
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(13, 21), 237u);
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(13, 21), IslandsStorage::getLevelOrdinal(14, 3));
    EXPECT_EQ(IslandsStorage::getLevelOrdinalLevelId(LevelId(1, 18)), 18u) << "the island 1 ending's ordinal";
    EXPECT_EQ(IslandsStorage::nextLevelTo(LevelId(1, 18)), LevelId(2, 1));
    EXPECT_EQ(IslandsStorage::nextLevelTo(LevelId(2, 7)), LevelId(2, 8));
    // The last level of the catalogue has no successor and is returned as its own next level, so a
    // caller can't tell the end by an empty result.
    EXPECT_EQ(IslandsStorage::nextLevelTo(LevelId(3, 18)), LevelId(3, 18));
    EXPECT_EQ(IslandsStorage::lastLevelId(), LevelId(3, 18));
    auto preview = IslandsStorage::getLevelPreview(LevelId(2, 3));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->hardLevel());
    EXPECT_EQ(preview->price(), Price(300));
    EXPECT_EQ(preview->availableBoosters(), (std::vector<std::string>{"MagicEye"}));
    EXPECT_EQ(preview->levelId(), LevelId(2, 3));
    // Island 4 is not in the catalogue, so the result is empty and has to be tested before use.
    EXPECT_FALSE(IslandsStorage::getLevelPreview(LevelId(4, 1)));

    Json packs = Json::array();
    // The packs differ in size so that the expert ordinal can't come from a fixed number of levels
    // per island.
    for (auto [id, count] : std::vector<std::pair<int, int>>{{1, 100}, {2, 50}, {3, 50}}) {
        Json ls = Json::array();
        for (int l = 1; l <= count; ++l) ls.push_back({{"id", l}});
        packs.push_back({{"id", id}, {"levels", ls}});
    }
    IslandsStorage::initExperts(packs);
    // Expert ordinals add up the sizes of the packs before: 100 + 50 + 4 = 154.
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(3, 4, true), 154u);
    EXPECT_TRUE(IslandsStorage::getIsland(2, true)->expert());
}

TEST_F(CatalogueFixture, ShortIslandListGetsEmptyIslands) {
    // Replaces the fixture's three full islands with one. The list is still filled up to three,
    // and island 3 must now be empty rather than keep its earlier 18 levels.
    IslandsStorage::init(islands(1, 18));
    ASSERT_EQ(IslandsStorage::ISLANDS().size(), 3u);
    EXPECT_EQ(IslandsStorage::getIsland(3)->getLevelsAmount(), 0u);
}

TEST_F(CatalogueFixture, PassedLevelsCount) {
    Player player;
    player.updateProgress(Json::parse(R"({"1": {"1": {"stars": 1}, "2": {"stars": 1}}})"));
    EXPECT_EQ(player.passedLevelsCount(), 2u);
    // The expert count is set directly, whereas the story count above comes from the progress
    // payload.
    player.setPassedExpertLevelsCount(9);
    EXPECT_EQ(player.passedExpertLevelsCount(), 9u);
}

namespace {
struct FakeTopSource : ILevelTopSource {
    bool isFriendsProgressFetched() const override { return fetched; }
    std::string playerSocialId() const override { return "me"; }
    void requestLevelTop(const LevelId& id, std::function<void(const Json&)> callback) override {
        requests.push_back(id.toObject());
        // Keeps the callback instead of calling it, so the test chooses when the answer arrives.
        // Only the latest one is held.
        pending = std::move(callback);
    }
    bool fetched = false;
    std::vector<Json> requests;
    std::function<void(const Json&)> pending;
};
}  // namespace

TEST_F(CatalogueFixture, FriendsTopOfALevel) {
    FakeTopSource source;
    // The storage is static and is given a pointer to a local, so it is set back to null at the
    // end of the test.
    IslandsStorage::setTopSource(&source);
    auto preview = IslandsStorage::getLevelPreview(LevelId(1, 4));
    int a = 0, b = 0;
    std::vector<TopFriendsSlotData> seen;
    preview->requestTop([&](const std::vector<TopFriendsSlotData>& top) {
        ++a;
        seen = top;
    });
    EXPECT_TRUE(source.requests.empty());  // waits for the friends' progress
    // Set before the post, so that code which reacts to the notification and asks the source finds
    // the progress fetched.
    source.fetched = true;
    NotificationCenter::post(PlayerNotifications::FRIENDS_PROGRESS_FETCHED);
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0], (Json{{"island", 1}, {"level", 4}}));
    preview->requestTop(nullptr);  // requested already: no second request
    EXPECT_EQ(source.requests.size(), 1u);
    // The scores come unsorted; the player's 50 must move to the front, ahead of 30 and 10. The
    // slot is marked as the user's because its id equals playerSocialId().
    source.pending(Json::parse(R"([{"socialId": "x", "score": 10}, {"socialId": "me", "score": 50}, {"socialId": "y", "score": 30}])"));
    EXPECT_EQ(a, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].socialId, "me");
    EXPECT_TRUE(seen[0].isUser);
    // The top is already there, so the new callback runs at once, and the first one runs again
    // with it.
    preview->requestTop([&](const std::vector<TopFriendsSlotData>&) { ++b; });
    EXPECT_EQ(a, 2);  // callbacks stay registered
    EXPECT_EQ(b, 1);
    preview->updateUserScore(20);  // below the player's slot: nothing
    EXPECT_EQ(preview->top()->front().score, 50u);
    preview->updateUserScore(70);
    EXPECT_EQ(preview->top()->front().score, 70u);

    auto other = IslandsStorage::getLevelPreview(LevelId(2, 2));
    other->updateUserScore(15);  // a top never received: only the player's slot, still not fetched
    EXPECT_EQ(other->top()->size(), 1u);
    EXPECT_FALSE(other->isTopFetched());
    IslandsStorage::setTopSource(nullptr);
}
