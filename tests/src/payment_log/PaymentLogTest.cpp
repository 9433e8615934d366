/*
 * Drives a payment log through player buys, game rounds and store notifications, and checks the
 * JSON records that reach an analytics sink. A buy goes from the fixture through the player model
 * to a fake backend that answers within the same call, so its record can be read as soon as the
 * buy returns. A record shows the tallies as they stood before its own purchase, which is why many
 * checks need a second buy to see the first. Calling init supplies the server's statistics, so
 * what a test does before or after it decides what the totals contain.
 */
#include <gtest/gtest.h>

#include "support/Payments.h"

#include <memory>

#include "core/notifications/NotificationCenter.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/WildCardManager.h"
#include "payment_log/PaymentLog.h"
#include "payment_log/PaymentLogTree.h"
#include "player/Player.h"
#include "src/game_management/RoundFixture.h"

using namespace game;
using runtime::Json;

namespace {

// Keeps in-game buys and store payments in separate vectors, so a test can tell which of the two
// channels a record took as well as how many were sent.
struct Sink : IPaymentLogAnalytics {
    void logInGamePurchaseData(const Json& record) override { inGame.push_back(record); }
    void logTransactionFullData(const Json& record) override { payments.push_back(record); }
    std::vector<Json> inGame, payments;
};

// Answers every buy at once, as the in-game purchase area would.
struct Server : IPlayerBackend {
    void claimFreeLive() override {}
    // The callback runs before buyItem returns, so no test has to wait or pump timers between a
    // buy and the check of its record.
    void buyItem(const IBuyable&, std::function<void(bool, const std::string&)> callback) override {
        callback(succeed, succeed ? "" : "no money");
    }
    bool succeed = true;
};

// A player with coins and boosters on the manual clock, whose purchases go
// through the real player model into a fresh log.
struct Fixture {
    // Declaration order matters: the player's initialiser takes the server and the clock, so both
    // must be constructed above it.
    runtime::ManualClock clock{1000};
    Server server;
    Player player{&server, clock};
    PaymentLog log;
    Sink sink;

    // Player and log are linked both ways: the player reports its buys to the log, and the log
    // reads the player's state, such as the 500 coins. The log is left uninitialised on purpose of
    // the tests, each of which picks the moment and the statistics for init.
    Fixture() {
        PricesStorage::init(Json{{"booster", 40}, {"undo", 15}});
        player.updateProfile(Json{{"coins", 500}, {"boosters", {"MagicEye", "MagicEye"}}});
        player.setPaymentLog(&log);
        log.setPlayer(&player);
        log.setAnalytics(&sink);
        log.setClock(&clock);
    }
    // The log is declared after the player and so is destroyed first; detaching it here keeps the
    // player from holding a pointer to a dead log. The price table is shared by the whole process
    // and must not carry over into the next fixture.
    ~Fixture() {
        player.setPaymentLog(nullptr);
        PricesStorage::reset();
    }
    void buyBooster(const std::string& id = "MagicEye") {
        player.buyItem(Booster(id), [](bool) {});
    }
    // A round of the given level: the model reports itself to the log, as a
    // round made by the game module does.
    struct Round {
        // Timers and random generator stand above the model because members are destroyed in
        // reverse order, so both outlive the model that was given them.
        runtime::Timers timers;
        runtime::SeededRandom random{1};
        std::unique_ptr<GameModel> model;
        Round(Fixture& f, const std::vector<game::testing::FieldCard>& cards, std::vector<uint32_t> deck) : timers(f.clock) {
            RoundServices services{f.clock, timers, random};
            services.player = &f.player;
            services.paymentLog = &f.log;
            model = std::make_unique<GameModel>(services, nullptr);
            auto level = std::make_shared<LevelData>(LevelData::fromText(game::testing::levelText(cards)));
            level->setDeck(std::move(deck));
            // Every round's model is prepared as level 2-5, while the log learns its level from
            // startLevel. A test therefore has to call startLevel itself for the round to appear
            // in a record.
            model->prepareLevel(level, LevelId(2, 5));
            model->start();
        }
    };
};

// The last played level has its own entry under levels_data, so a record's level tallies start
// from 7 tries and the values 4 and 2. Tests that play level 2-5 continue from these numbers.
const Json kStats = Json::parse(R"({
  "last_played_level": {"island": 2, "level": 5, "time": 1000},
  "levels_data": {"2": {"5": {"tries": 7, "cards_left_chains": [4, 2]}}},
  "spent_coins": 300,
  "spent_for_purchases": {"RefillLives": 60, "boosters": {"MagicEye": 80}},
  "purchases": {"RefillLives": 1, "boosters": {"MagicEye": 2}}
})");

}  // namespace

// A buy through the player's purchase path sends one record; the tallies keep
// that buy out of its own record and count it from the next on.
TEST(PaymentLog, InGameBuysSendRecordsWithDelayedTallies) {
    Fixture f;
    f.log.init(kStats, 12.5, 1600);
    f.buyBooster();
    ASSERT_EQ(f.sink.inGame.size(), 1u);
    // This reference holds until the next buy: another push_back may move the vector's elements,
    // so it must not be read after that.
    const Json& first = f.sink.inGame[0];
    // The record names the purchase with a Booster suffix, while the tallies below use the bare id
    // as their key.
    EXPECT_EQ(first["purchase"], "MagicEyeBooster");
    EXPECT_EQ(first["price"], 40.0);
    EXPECT_EQ(first["state"]["coins"], 500);
    EXPECT_EQ(first["state"]["last_played_level"], (Json{{"island", 2}, {"level", 5}, {"expert", false}}));
    EXPECT_FALSE(first.contains("game")) << "no level in progress";
    EXPECT_FALSE(first.contains("sale"));
    // Session tallies start empty at init, while the totals start from the server's statistics;
    // this buy of 40 is in neither yet.
    EXPECT_EQ(first["session"]["purchases"], Json::object());
    EXPECT_EQ(first["session"]["spent_coins"], 0);
    EXPECT_EQ(first["total"]["spent_coins"], 300);
    // The nested boosters table of the statistics is flattened, so booster ids stand beside the
    // other purchase names.
    EXPECT_EQ(first["total"]["purchases"], (Json{{"RefillLives", 1}, {"MagicEye", 2}}));
    EXPECT_EQ(first["total"]["spent_for_purchases"], (Json{{"RefillLives", 60}, {"MagicEye", 80}}));
    EXPECT_EQ(first["total"]["tries"], 7);
    EXPECT_EQ(first["total"]["cards_left_chains"], (Json{4, 2}));
    EXPECT_EQ(first["total"]["avg_cards_left_chains"], 3.0);
    EXPECT_EQ(first["total"]["paid_money"], 12.5);
    // The server time given to init, 1600, less the level's time of 1000 gives 600 seconds.
    EXPECT_EQ(first["total"]["last_level_passed_ago"], 600);

    f.clock.advance(2500);
    f.server.succeed = false;  // a refused answer is recorded too
    f.buyBooster();
    ASSERT_EQ(f.sink.inGame.size(), 2u);
    const Json& second = f.sink.inGame[1];
    EXPECT_EQ(second["session"]["purchases"], (Json{{"MagicEye", 1}}));
    // The first buy's 40 coins now show: 0 + 40 in the session and 300 + 40 in the total.
    EXPECT_EQ(second["session"]["spent_coins"], 40);
    EXPECT_EQ(second["total"]["purchases"]["MagicEye"], 3);
    EXPECT_EQ(second["total"]["spent_coins"], 340);
    // The 2500 ms advanced above become 2 whole seconds; the fraction is dropped.
    EXPECT_EQ(second["total"]["last_level_passed_ago"], 2) << "seconds since the record before";
}

// Before the first init nothing is sent, and the events are replayed once, in
// order; a second init rebuilds the tree from new statistics without replaying.
TEST(PaymentLog, EventsBeforeInitAreReplayedOnce) {
    Fixture f;
    f.buyBooster();
    f.log.startLevel(LevelId(2, 5));
    f.log.endLevel(false);
    EXPECT_TRUE(f.sink.inGame.empty());
    EXPECT_EQ(f.log.queued(), 3u);

    // Replaying feeds the tallies but sends no record for the queued buy: the sink holds just the
    // two later buys when it is counted below.
    f.log.init(kStats, 0, 0);
    EXPECT_EQ(f.log.queued(), 0u);
    f.buyBooster();
    f.buyBooster();
    ASSERT_EQ(f.sink.inGame.size(), 2u);
    // 7 tries from the statistics plus the one replayed round; the session counts that round
    // alone.
    EXPECT_EQ(f.sink.inGame[0]["total"]["tries"], 8) << "the replayed round counted";
    EXPECT_EQ(f.sink.inGame[0]["session"]["tries"], 1);
    EXPECT_EQ(f.sink.inGame[1]["session"]["purchases"]["MagicEye"], 2) << "the replayed buy and the first after init";
    EXPECT_FALSE(f.sink.inGame[0]["total"].contains("last_level_passed_ago")) << "no server time: no base";

    f.log.init(Json{{"spent_coins", 5}}, 0, 0);
    f.buyBooster();
    ASSERT_EQ(f.sink.inGame.size(), 3u);
    EXPECT_EQ(f.sink.inGame[2]["total"]["spent_coins"], 5);
    // The second init clears the session as well, although three buys had been counted or sent
    // before it.
    EXPECT_EQ(f.sink.inGame[2]["session"]["purchases"], Json::object());
    EXPECT_EQ(f.sink.inGame[2]["total"]["tries"], 0) << "the new statistics name no level";
}

// A log the server keeps off sends nothing and keeps nothing; a log never
// initialised keeps a bounded queue.
TEST(PaymentLog, DisabledOrNeverInitialisedStaysBounded) {
    Fixture f;
    f.buyBooster();
    f.log.disable();
    EXPECT_EQ(f.log.queued(), 0u);
    for (int i = 0; i < 5; ++i) f.buyBooster();
    EXPECT_EQ(f.log.queued(), 0u);
    EXPECT_TRUE(f.sink.inGame.empty());

    PaymentLog waiting;
    // This log has no player, analytics or clock, so queueing an event must not depend on them.
    for (std::size_t i = 0; i < PaymentLog::MAX_QUEUED + 50; ++i) waiting.openNextDeckCard();
    EXPECT_EQ(waiting.queued(), PaymentLog::MAX_QUEUED);
}

// A round seen by the log: the game object while it runs, tries and cards-left
// values after it; a model that is destroyed is never read again.
TEST(PaymentLog, RoundsFeedTheGameObjectAndTheLevelTallies) {
    Fixture f;
    f.log.init(kStats, 0, 0);
    // Open 5, 6 and 7 (a chain of three), a 9 on its own, and a 2 covered by the 9.
    const std::vector<game::testing::FieldCard> cards{{1, 5, "", {}}, {2, 6, "", {}}, {3, 7, "", {}}, {4, 9, "", {}},
                                                {5, 2, "", {4}}};
    for (int round = 0; round < 11; ++round) {
        f.log.startLevel(LevelId(2, 5));
        Fixture::Round r(f, cards, {1, 2, 3});
        r.model->openNextDeckCard();
        f.buyBooster();
        const Json& record = f.sink.inGame.back();
        ASSERT_TRUE(record.contains("game"));
        EXPECT_EQ(record["game"]["level_num"], 23);
        // Opening a deck card leaves the field untouched, so all five cards remain, the covered
        // one included.
        EXPECT_EQ(record["game"]["cards_left"], 5);
        EXPECT_EQ(record["game"]["chain_length"], 3);
        // Stays at 2 in all eleven rounds: the fake backend's answer adds nothing to the boosters
        // set in the profile.
        EXPECT_EQ(record["game"]["boosters"]["before"], (Json{{"MagicEye", 2}}));
        EXPECT_EQ(record["game"]["boosters"]["bought_in"], Json::object()) << "the buy shows from the next record";
        // The running round is not counted until endLevel: the first round's record shows 7, the
        // eleventh's 17, and the record after the loop 18.
        EXPECT_EQ(record["total"]["tries"], 7 + round);
        // Called while the round's model is still alive, since the log takes the cards left, 5
        // here, from it.
        f.log.endLevel(false);
    }
    // The model is gone: a record between rounds reads none.
    f.buyBooster();
    const Json& after = f.sink.inGame.back();
    EXPECT_FALSE(after.contains("game"));
    EXPECT_EQ(after["total"]["tries"], 18);
    // The statistics' 4 and 2 and the eleven fives make thirteen values; dropping the oldest three
    // leaves ten fives.
    EXPECT_EQ(after["total"]["cards_left_chains"], Json(std::vector<int>(10, 5))) << "the last ten only";
    EXPECT_EQ(after["total"]["avg_cards_left_chains"], 5.0);

    // A round whose model dies while its level is still in progress.
    f.log.startLevel(LevelId(3, 3, true));
    { Fixture::Round r(f, cards, {1}); }
    f.buyBooster();
    const Json& orphan = f.sink.inGame.back();
    // With the model gone the game object is still written, but it holds the level given to
    // startLevel and no field values.
    EXPECT_EQ(orphan["game"]["level_num"], 1003);
    EXPECT_FALSE(orphan["game"].contains("cards_left"));
    f.log.endLevel(true);
    f.buyBooster();
    EXPECT_FALSE(f.sink.inGame.back()["total"].contains("cards_left_chains")) << "an expert level without rounds";
}

// A store payment: the notifications of the payment flow start and end it; a
// confirmed one sends a record that shows the money paid only from the next.
TEST(PaymentLog, StorePaymentsSendARecordWhenConfirmed) {
    Fixture f;
    NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, game::testing::paymentOf("coins_pack_1", 4.99));
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, game::testing::paymentOf("coins_pack_1", 4.99));
    EXPECT_TRUE(f.sink.payments.empty()) << "a payment started before init is not logged";

    f.log.init(kStats, 10.0, 0);
    // After init a success still needs a SHOW_PAYMENT before it; on its own it must neither send a
    // record nor count the money.
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, game::testing::paymentOf("x", 1));
    EXPECT_TRUE(f.sink.payments.empty()) << "no payment in progress";

    const auto pay = [](const PaymentDescriptionPtr& payment, bool confirmed) {
        NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, payment);
        NotificationCenter::post(
            confirmed ? LayerManagerNotifications::PURCHASE_SUCCESS : LayerManagerNotifications::PURCHASE_FAILED, payment);
    };
    pay(game::testing::paymentOf("coins_pack_1", 4.99), true);
    pay(game::testing::paymentOf("coins_pack_2", 9.99), false);
    pay(game::testing::paymentOf("wild_card", 2), true);
    ASSERT_EQ(f.sink.payments.size(), 2u);
    EXPECT_EQ(f.sink.payments[0]["purchase"], "coins_pack_1");
    EXPECT_EQ(f.sink.payments[0]["price"], 4.99);
    EXPECT_EQ(f.sink.payments[0]["total"]["paid_money"], 10.0);
    // Also shows that the payment made before init was not queued and tallied later, unlike
    // in-game buys.
    EXPECT_FALSE(f.sink.payments[0]["total"]["purchases"].contains("coins_pack_1"));
    EXPECT_EQ(f.sink.payments[1]["purchase"], "wild_card");
    // 10.0 from init plus the confirmed 4.99; the failed 9.99 is left out, and this payment's own
    // 2 is not in yet.
    EXPECT_DOUBLE_EQ(f.sink.payments[1]["total"]["paid_money"].get<double>(), 14.99);
    EXPECT_EQ(f.sink.payments[1]["total"]["purchases"]["coins_pack_1"], 1);
    // The log is still alive here, so a count of zero means it stops observing when a payment ends
    // rather than on destruction.
    EXPECT_EQ(NotificationCenter::observerCount(LayerManagerNotifications::PURCHASE_SUCCESS), 0u);
}

namespace {
struct Sale : IPaymentLogSale {
    std::string type() const override { return "happy_hours"; }
    double secondsLeft() const override { return 90.5; }
    bool isActive() const override { return active; }
    bool active = true;
};
}  // namespace

TEST(PaymentLog, ActiveSaleIsWrittenWhileItRuns) {
    Fixture f;
    f.log.init(Json::object(), 0, 0);
    auto sale = std::make_shared<Sale>();
    f.log.startSale(sale);
    f.buyBooster();
    EXPECT_EQ(f.sink.inGame.back()["sale"], (Json{{"type", "happy_hours"}, {"time_left", 90.5}}));
    sale->active = false;
    f.buyBooster();
    EXPECT_FALSE(f.sink.inGame.back().contains("sale"));
    // Made active again before it is released, so that the missing sale below can come from
    // nothing but its end. The log must not keep the sale alive through a shared pointer of its
    // own.
    sale->active = true;
    sale.reset();
    f.buyBooster();
    EXPECT_FALSE(f.sink.inGame.back().contains("sale")) << "a sale that is gone";
}

// The statistics come from the server: every value out of range or of the
// wrong type is mended or dropped, never wrapped, and never stops the log.
TEST(PaymentLog, StatisticsOutOfRangeAreMended) {
    struct Case {
        const char* what;
        const char* stats;
        Json paidMoney;
        const char* pointer;  // where in the record
        Json expected;        // null: absent
    };
    // Counts are clamped to 0 and 4294967295, the 32-bit unsigned range, and fractions are cut, so
    // 12.9 gives 12. Money is not clamped: a bad amount, even a huge one, becomes 0. A named
    // purchase or list value of the wrong type is dropped, while a fixed field such as spent_coins
    // is still written as 0.
    const std::vector<Case> cases{
        {"negative coins", R"({"spent_coins": -5})", 0, "/total/spent_coins", 0},
        {"huge coins", R"({"spent_coins": 1e300})", 0, "/total/spent_coins", 4294967295u},
        {"coins as text", R"({"spent_coins": "300"})", 0, "/total/spent_coins", 0},
        {"fractional coins", R"({"spent_coins": 12.9})", 0, "/total/spent_coins", 12},
        {"huge purchase count", R"({"purchases": {"A": 99999999999999999999}})", 0, "/total/purchases/A", 4294967295u},
        {"negative booster count", R"({"purchases": {"boosters": {"B": -1}}})", 0, "/total/purchases/B", 0},
        {"count of the wrong type", R"({"purchases": {"A": [1]}})", 0, "/total/purchases/A", nullptr},
        {"purchases not an object", R"({"purchases": 5})", 0, "/total/purchases", Json::object()},
        {"negative money", "{}", -3, "/total/paid_money", 0.0},
        {"money as text", "{}", "12", "/total/paid_money", 0.0},
        {"huge money", "{}", 1e300, "/total/paid_money", 0.0},
        {"level key not a number", R"({"last_played_level": {"island": 1, "level": 1},
            "levels_data": {"x": {"1": {"tries": 3}}, "1": {"-1": {"tries": 3}}}})", 0, "/total/tries", 0},
        {"huge tries", R"({"last_played_level": {"island": 1, "level": 1},
            "levels_data": {"1": {"1": {"tries": 1e40}}}})", 0, "/total/tries", 4294967295u},
        {"island out of range", R"({"last_played_level": {"island": 4294967297, "level": 1}})", 0,
         "/state/last_played_level/island", 1},
        {"chains of the wrong type", R"({"last_played_level": {"island": 1, "level": 1},
            "levels_data": {"1": {"1": {"cards_left_chains": [3, "x", -2, 1e20]}}}})", 0, "/total/cards_left_chains",
         Json{3, 0, 4294967295u}},
        {"stats not an object", "[1, 2]", 0, "/total/spent_coins", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each row keeps one row's buy out of the next row's tallies.
        Fixture f;
        f.log.init(Json::parse(c.stats), c.paidMoney, 0);
        f.buyBooster();
        // A failed ASSERT leaves the whole test, so the rows after it and the bounds checks below
        // do not run.
        ASSERT_EQ(f.sink.inGame.size(), 1u);
        const Json::json_pointer at(c.pointer);
        if (c.expected.is_null()) {
            EXPECT_FALSE(f.sink.inGame[0].contains(at));
        } else {
            ASSERT_TRUE(f.sink.inGame[0].contains(at));
            EXPECT_EQ(f.sink.inGame[0][at], c.expected);
        }
    }

    // Tables past their bounds keep the first entries and the newest values.
    Json many = Json::object(), chains = Json::array();
    for (int i = 0; i < 2000; ++i) many["item" + std::to_string(i)] = 1;
    for (int i = 0; i < 500; ++i) chains.push_back(i);
    Fixture f;
    // The level is also named as last played, because the record shows the chain values of that
    // level. The doubled braces matter: a list of string-led pairs becomes a JSON object,
    // otherwise an array.
    f.log.init(Json{{"purchases", many}, {"last_played_level", {{"island", 1}, {"level", 1}}},
                    {"levels_data", {{"1", {{"1", {{"cards_left_chains", chains}}}}}}}},
               0, 0);
    f.buyBooster();
    // Exactly the bound, as this buy's own name is not yet tallied in its record. The 2000 names
    // and 500 values must stay above the two limits for these checks to mean anything.
    EXPECT_EQ(f.sink.inGame[0]["total"]["purchases"].size(), PaymentLogStats::MAX_NAMES);
    EXPECT_EQ(f.sink.inGame[0]["total"]["cards_left_chains"].size(), PaymentLogStats::MAX_CHAIN_VALUES);
    EXPECT_EQ(f.sink.inGame[0]["total"]["cards_left_chains"].back(), 499);
}

TEST(PaymentLog, MendedStatisticsWarnWhereTheyStand) {
    // Each expected text starts with the dotted path to the bad value, with expert levels under
    // their own root. A bad list element is reported by the list's path, without its index.
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"purchases": {"boosters": {"B": -1}}})", "stats.purchases.boosters.B: negative"},
        {R"({"spent_for_purchases": {"A": "x"}})", "stats.spent_for_purchases.A: not a number"},
        {R"({"levels_data": {"2": {"3": {"tries": -4}}}})", "stats.levels_data.2.3.tries: negative"},
        {R"({"expert_levels_data": {"1": {"7": {"cards_left_chains": [1, "x"]}}}})",
         "stats.expert_levels_data.1.7.cards_left_chains: not a number"},
        {R"({"levels_data": {"1": {"x": {}}}})", "stats.levels_data.1.x: not a level"},
    };
    for (const auto& [stats, expected] : cases) {
        std::vector<std::string> warnings;
        PaymentLogStats::read(Json::parse(stats), 0, Json(), warnings);
        bool found = false;
        // Searches every warning for the text, since one input may give several and their order is
        // not part of the check.
        for (const auto& w : warnings) found = found || w.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << stats << " warned " << (warnings.empty() ? "nothing" : warnings[0]);
    }
}
