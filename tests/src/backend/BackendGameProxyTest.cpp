/*
 * Tests the game commands' proxy against a scripted connection that records what is sent and
 * answers from handlers set by each test. The first two tests call the summary builder directly,
 * with no connection, and compare the counts it draws from a round's action log. The others send a
 * command and look at which callbacks run, how often and with what. Answers wait for deliver
 * unless answerAtOnce is set, which is what lets a test keep two requests open together.
 */
#include <gtest/gtest.h>

#include "backend/BackendGameProxy.h"
#include "backend/ScriptedBackendConnection.h"

using game::BackendGameProxy;
using game::BackendResponse;
using game::LevelId;
using game::ScriptedBackendConnection;
using runtime::Json;

TEST(BackendGameProxy, EndSummaryIsCountedFromTheLog) {
    BackendGameProxy::GameEndReport report;
    // Each kind of action appears with values that tell its counting rule apart from others: a
    // free booster beside paid ones, a missed turn beside a normal one, and a different price on
    // nearly every paid action so that a skipped one shows in the total.
    report.actionsLog = Json::array({
        {{"time", 1}, {"action_name", "GameStartAction"}, {"cards", Json::array()}},
        {{"action_name", "UseBoosterAction"}, {"booster", "bomb"}, {"price", 30}},
        {{"action_name", "UseBoosterAction"}, {"booster", "bomb"}, {"price", 0}},
        {{"action_name", "UseBoosterAction"}, {"booster", "bomb"}, {"price", 20}},
        {{"action_name", "AddCardsAction"}, {"count", 5}, {"price", 10}},
        {{"action_name", "ApplyGameBonusAction"}, {"addCards", true}, {"wildCard", false}, {"count", 3}, {"price", 4}},
        {{"action_name", "ApplyGameBonusAction"}, {"addCards", false}, {"wildCard", true}, {"count", 2}, {"price", 0}},
        {{"action_name", "UndoUseCardAction"}, {"price", 1}},
        {{"action_name", "UndoOpenNextDeckCardAction"}, {"price", 2}},
        {{"action_name", "OpenWildCardAction"}, {"price", 5}},
        {{"action_name", "OpenNextDeckCardAction"}, {"turns_missed", true}},
        {{"action_name", "OpenNextDeckCardAction"}, {"turns_missed", false}},
        {{"action_name", "UseCardAction"}, {"deck_update_type", 1}},
        {{"action_name", "GameEndAction"}, {"win", true}, {"time_left", 41000}, {"completion_score", 700},
         {"streak_score", 300}, {"bonus_coins", 12}},
    });
    report.stars = Json::array({true, true, false});
    report.balance = -7;
    report.cardsLeft = 0;
    report.wildCardsLeft = 4;
    report.levelId = LevelId(2, 5);
    report.isAddCardsFree = true;

    const Json data = BackendGameProxy::buildGameEndData(report);
    // Coins spent add up every price in the log, whatever the action: 30 + 0 + 20 + 10 + 4 + 0 + 1
    // + 2 + 5 = 72. The game length is the end record's time_left, passed on unchanged.
    EXPECT_EQ(data["game"], Json({{"island", 2}, {"level", 5}, {"expert", false},
                                  {"free_additional_cards_available", true}, {"coins_spent_in_game", 72},
                                  {"game_length", 41000}}));
    // The bomb is used three times but bought twice, as the use with price 0 isn't a purchase.
    // Additional cards fit one for the AddCardsAction, regardless of its count of 5, plus the
    // bonus's 3; wild cards likewise are one opened plus the bonus's 2. The score is 700 + 300,
    // and coins are the end record's bonus alone.
    EXPECT_EQ(data["result"], Json({{"undo", 2}, {"additional_cards", 4}, {"boosters_uses", {{"bomb", 3}}},
                                    {"boosters_bought", {{"bomb", 2}}}, {"misses", 1}, {"balance", -7},
                                    {"stars", {true, true, false}}, {"coins", 12}, {"cards_left", 0},
                                    {"wild_cards", 3}, {"wild_cards_left", 4}, {"score", 1000}, {"win", true}}));
    EXPECT_EQ(data["actions"], report.actionsLog);
}

TEST(BackendGameProxy, EndSummaryWithoutAnEndRecordStartsFromZero) {
    BackendGameProxy::GameEndReport report;
    // A log entry that isn't an object must be passed over by the counting without throwing, yet
    // stay in the actions that are sent, which is why two are expected below.
    report.actionsLog = Json::array({{{"action_name", "UseCardAction"}}, "not an object"});
    report.levelId = LevelId(1, 3, true);
    const Json data = BackendGameProxy::buildGameEndData(report);
    EXPECT_EQ(data["game"]["expert"], true);
    EXPECT_EQ(data["game"]["game_length"], 0);
    EXPECT_EQ(data["result"]["score"], 0);
    EXPECT_EQ(data["result"]["coins"], 0);
    EXPECT_EQ(data["result"]["win"], false);
    // With no boosters used the field is still an empty object, not null or absent.
    EXPECT_EQ(data["result"]["boosters_uses"], Json::object());
    EXPECT_EQ(data["actions"].size(), 2u);
}

TEST(BackendGameProxy, LevelRequestIsSingleFlightAndReadsTheAnswer) {
    ScriptedBackendConnection connection;
    connection.on("game", "request_level", [](const game::BackendMessage&) {
        return BackendResponse(Json{{"data",
                                     {{"url", "http://127.0.0.1/l.json"},
                                      {"additional_deck_cards", 3},
                                      {"free_additional_cards_available", true}}}});
    });
    BackendGameProxy proxy(connection);
    int calls = 0;
    std::optional<std::string> url;
    int32_t cards = 0;
    bool free = false;
    proxy.requestLevel(LevelId(1, 2), 40, [&](std::optional<std::string> u, int32_t c, bool f, const Json& error) {
        ++calls;
        url = u, cards = c, free = f;
        EXPECT_TRUE(error.is_null());
    });
    // The first request is still unanswered, so this one is dropped: nothing is sent for it and
    // its callback never runs, not even with an error.
    proxy.requestLevel(LevelId(1, 2), 40, [&](auto, auto, auto, const Json&) { ADD_FAILURE() << "dropped call answered"; });
    ASSERT_EQ(connection.sent().size(), 1u);
    EXPECT_EQ(connection.sent()[0].data(), Json({{"island", 1}, {"level", 2}, {"price", 40}}));
    connection.deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(url, "http://127.0.0.1/l.json");
    EXPECT_EQ(cards, 3);
    EXPECT_TRUE(free);
    // The answer must clear the waiting state, or every later level request would be dropped like
    // the second one above.
    EXPECT_FALSE(proxy.isLevelRequestWaiting());
}

TEST(BackendGameProxy, VerdictOfTheEndAnswer) {
    struct Row {
        Json data, error;
        bool valid;
    };
    // A round counts as valid only when the answer says so and carries no error. Empty or null
    // data means invalid, and in the last row the error outweighs a valid flag of true.
    const std::vector<Row> rows = {
        {{{"valid", true}}, nullptr, true},
        {{{"valid", false}}, nullptr, false},
        {Json::object(), nullptr, false},
        {nullptr, nullptr, false},
        {{{"valid", true}}, {{"code", 5}}, false},
    };
    for (const Row& row : rows) {
        ScriptedBackendConnection connection;
        // The answer now arrives inside validateGame itself, so no deliver is needed before the
        // verdicts are compared.
        connection.answerAtOnce = true;
        connection.on("game", "end", [&](const game::BackendMessage&) {
            return BackendResponse(Json{{"data", row.data}, {"error", row.error}});
        });
        BackendGameProxy proxy(connection);
        std::vector<bool> verdicts;
        proxy.validateGame({}, [&](bool v) { verdicts.push_back(v); });
        // Comparing the whole list also proves that the callback ran exactly once.
        EXPECT_EQ(verdicts, std::vector<bool>{row.valid}) << row.data.dump() << " " << row.error.dump();
    }
}

TEST(BackendGameProxy, EachValidationHearsItsOwnVerdict) {
    ScriptedBackendConnection connection;
    int answers = 0;
    connection.on("game", "end", [&](const game::BackendMessage&) {
        // Only the first answer is valid, so the two verdicts differ and a mix-up between the
        // callbacks would show.
        return BackendResponse(Json{{"data", {{"valid", answers++ == 0}}}});
    });
    BackendGameProxy proxy(connection);
    std::vector<std::string> heard;
    proxy.validateGame({}, [&](bool v) { heard.push_back(std::string("first ") + (v ? "valid" : "invalid")); });
    // Unlike level requests, a second validation isn't dropped while the first waits. Each call
    // has to keep its own callback; a single shared one would lose the first verdict or report it
    // to the wrong caller.
    proxy.validateGame({}, [&](bool v) { heard.push_back(std::string("second ") + (v ? "valid" : "invalid")); });
    connection.deliver();
    EXPECT_EQ(heard, std::vector<std::string>({"first valid", "second invalid"}));
}
