// The dormant in-memory fake server, over a level catalogue in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/BackendGameProxy.h"
#include "backend/BackendServer.h"
#include "backend/fake/BackendFakeConnection.h"
#include "backend/fake/FolderFakeLevelSource.h"
#include "platform/runtime/TempFolder.h"

using namespace game;
using runtime::Json;

namespace {

// A level with two cards, where card 1 is locked by card 2 and card 2 is free. The validator test
// repeats the same cards in its start record, so the two must be changed together.
Json levelDocument(int price) {
    return {{"price", price},
            {"boosters", {"MagicEye"}},
            {"cards", {{{"id", 1}, {"x", 10}, {"y", 20}, {"rotate", 0}, {"locked_by", {2}}},
                       {{"id", 2}, {"x", 30}, {"y", 40}, {"rotate", 5}, {"locked_by", Json::array()}}}}};
}

// A catalogue of two islands (three and two levels), prices 100 a level number.
struct Catalogue {
    TempFolder tmp;
    // Initialised from tmp, so it has to stay declared after it.
    std::filesystem::path folder = tmp.path() / "levels";
    // Without the structure file the level files are still written, but the catalogue does not
    // load; the test of a failed login relies on this.
    explicit Catalogue(bool withStructure = true) {
        std::filesystem::create_directories(folder);
        Json islands = Json::array();
        for (int island = 1; island <= 2; ++island) {
            Json levels = Json::array();
            for (int level = 1; level <= (island == 1 ? 3 : 2); ++level) {
                levels.push_back({{"id", level}});
                std::filesystem::create_directories(folder / std::to_string(island));
                // One file per level, named by island folder and level number: level 3 of island 1
                // is 1/3.1.json with a price of 300. The price stands in the level file alone,
                // while structure.json lists just the ids.
                std::ofstream(folder / std::to_string(island) / (std::to_string(level) + ".1.json"))
                    << levelDocument(100 * level).dump();
            }
            islands.push_back({{"id", island}, {"levels", levels}});
        }
        if (withStructure) std::ofstream(folder / "structure.json") << Json{{"islands", islands}}.dump();
    }
    std::shared_ptr<IFakeLevelSource> source() const { return std::make_shared<FolderFakeLevelSource>(folder); }
};

// One command through the fake connection; none when no answer came.
std::optional<BackendResponse> ask(BackendFakeConnection& c, const std::string& title, const std::string& event,
                                   Json data = nullptr) {
    // Filled by the callback below through a reference. This works because the fake connection
    // answers before sendMessage() returns; a connection that answered later would write to a
    // variable that is gone.
    std::optional<BackendResponse> got;
    c.sendMessage(BackendMessage(title, event, std::move(data)),
                  [&](const std::optional<BackendResponse>& r, const std::optional<BackendError>&) { got = r; });
    return got;
}

}  // namespace

TEST(FakeServer, TheLoginPayloadPadsTheCatalogueToElevenIslandsAndPricesFollowTheGameType) {
    Catalogue catalogue;
    // The two game types share the catalogue but differ in prices and in the player's starting
    // profile, so both go through the same checks before the branch at the end.
    for (const bool coinsGame : {true, false}) {
        BackendFakeConnection fake(catalogue.source(), coinsGame);
        const auto login = ask(fake, "auth", "login");
        ASSERT_TRUE(login) << coinsGame;
        const Json& data = login->data();
        EXPECT_EQ(data["success"], true);
        // The version command is answered too, with success false, unlike the login.
        EXPECT_EQ(ask(fake, "auth", "version")->data()["success"], false);
        EXPECT_EQ(data["constants"], Json({{"islands_count", 11}, {"max_lives_count", 5}}));
        ASSERT_EQ(data["islands"].size(), 11u);
        EXPECT_EQ(data["islands"][1]["levels"].size(), 2u) << "a catalogue island keeps its own levels";
        // The catalogue has islands 1 and 2, so the padding begins at index 2, which is island 3,
        // and runs to island 11. Ids continue the count, and the levels are those of island 1,
        // three each, not those of island 2.
        for (std::size_t i = 2; i < 11; ++i) {
            EXPECT_EQ(data["islands"][i]["id"], i + 1);
            EXPECT_EQ(data["islands"][i]["levels"], data["islands"][0]["levels"]) << "copied from the first island";
        }
        // Index 2 is level 3. Its price and boosters come from the level file, as the structure
        // file holds neither.
        EXPECT_EQ(data["islands"][0]["levels"][2], Json({{"id", 3}, {"price", 300}, {"boosters", {"MagicEye"}}}));
        // Island 7 has no folder on disk; the storage must find level 2 through the copy.
        EXPECT_TRUE(fake.server().levelStorage().getLevel(7, 2)) << "a copied island serves the first island's files";
        // Progress is keyed by the island number as a string and covers the padded islands as
        // well.
        EXPECT_EQ(data["progress"].size(), 11u);
        EXPECT_EQ(data["progress"]["11"].size(), 17u);
        EXPECT_EQ(data["bonusCoins"]["game"], 6000);
        if (coinsGame) {
            EXPECT_EQ(data["prices"], Json({{"boosters", {{"price", 6000}}}}));
            EXPECT_EQ(login->profile(), Json({{"coins", 250000}, {"boosters", Json::array()}}));
        } else {
            EXPECT_EQ(data["prices"]["refill_lives"], Json({100, 300, 500, 700, 900}));
            EXPECT_EQ(login->profile()["coins"], 50);
            // The 3 lives here are what the level request test starts from when it spends 2 or 3
            // of them.
            EXPECT_EQ(login->profile()["lives"],
                      Json({{"count", 3}, {"refillFree", true}, {"infiniteTimeLeft", 60000}, {"nextTime", 1800000}}));
        }
    }
}

// Checks who is charged what for a level. On the first level the sent price is ignored and the
// real one is taken: 5 is sent, 100 is charged, and 1000 coins become 900. Elsewhere the sent
// price must equal the level's own, so 200 for level 2 passes and 100 is refused. Island 9 exists
// through padding, yet it has just three levels, so 9/9 is unknown. The lives game asks for a life
// instead of coins: level 3 costs 300, and a player with 50 coins still gets it for free.
TEST(FakeServer, LevelRequestsChargeThePriceExceptOnTheFirstLevelAndRefuseWhatCannotBePaid) {
    Catalogue catalogue;
    struct Case {
        const char* name;
        bool coinsGame;
        int island, level, sentPrice;
        int64_t coins;  // the player's coins before
        int lives;      // lives spent before
        const char* error;  // null: granted
        int64_t coinsAfter;
    } cases[] = {
        {"first level, any price", true, 1, 1, 5, 1000, 0, nullptr, 900},
        {"matching price", true, 1, 2, 200, 1000, 0, nullptr, 800},
        {"price mismatch", true, 1, 2, 100, 1000, 0, "Price mismatch", 1000},
        {"not enough money", true, 2, 2, 200, 150, 0, "Not enough money", 150},
        {"no such level", true, 9, 9, 0, 1000, 0, "No such level", 1000},
        {"lives game, a life left", false, 1, 3, 0, 50, 2, nullptr, 50},
        {"lives game, no lives", false, 1, 3, 0, 50, 3, "Not enough lives", 50},
    };
    for (const auto& c : cases) {
        // A new fake for each case, because both the coins and the validator are kept in the
        // server.
        BackendFakeConnection fake(catalogue.source(), c.coinsGame);
        // Puts the player at the case's balance before the request, so that coinsAfter can be
        // compared exactly.
        fake.server().playerProfile().applyGameBalance(c.coins);
        for (int i = 0; i < c.lives; ++i) fake.server().playerProfile().spendLife();
        const auto answer = ask(fake, "game", "request_level", {{"island", c.island}, {"level", c.level}, {"price", c.sentPrice}});
        ASSERT_TRUE(answer) << c.name;
        if (c.error) {
            EXPECT_EQ(answer->errorMessage(), c.error) << c.name;
            EXPECT_EQ(fake.server().gameValidator(), nullptr) << c.name << ": a validator only for a granted level";
        } else {
            EXPECT_FALSE(answer->hasError()) << c.name << answer->errorMessage();
            EXPECT_EQ(answer->data()["url"], fake.server().levelStorage().getLevelUrl(c.island, c.level)) << c.name;
            EXPECT_NE(fake.server().gameValidator(), nullptr) << c.name;
        }
        // Checked for refusals as well: a refused request must leave the balance as it was.
        EXPECT_EQ(fake.server().playerProfile().coins(), c.coinsAfter) << c.name;
    }
}

// Every command gets one answer: the ones the model knows, an empty one for
// the areas it does not serve, an error for an event of a served area it
// does not know, and an error for a login when the catalogue failed.
TEST(FakeServer, EveryCommandIsAnsweredOnce) {
    Catalogue catalogue;
    // One server for the whole table, so the balance carries over from row to row and the order of
    // the rows matters to the totals checked after the loop.
    BackendFakeConnection fake(catalogue.source(), true);
    struct Case {
        const char* title;
        const char* event;
        Json data;
        // Matched as a part of the message, so for an unknown event it is enough that the error
        // names the title and event.
        const char* error;  // null: no error
    } cases[] = {
        {"mail", "get_inbox", nullptr, nullptr},
        {"log", "history", nullptr, nullptr},
        {"market", "check", nullptr, "market/check"},
        {"profile", "fetch", nullptr, "profile/fetch"},
        {"bonus_coins", "nothing", nullptr, "bonus_coins/nothing"},
        {"friends", "invite", nullptr, "friends/invite"},
        {"friends", "level_max_scores", {{"level", 4}}, nullptr},
        {"market", "coin_products", nullptr, nullptr},
        {"bonus_coins", "get_daily", 3000, nullptr},
        {"in_game_purchases", "buy_item", {{"price", 1000}, {"id", "MagicEye"}, {"type", "Booster"}}, nullptr},
        {"in_game_purchases", "buy_item", {{"price", 1'000'000}, {"id", "MagicEye"}, {"type", "Booster"}}, "Not enough money"},
    };
    for (const auto& c : cases) {
        int answers = 0;
        std::optional<BackendResponse> got;
        fake.sendMessage(BackendMessage(c.title, c.event, c.data),
                         [&](const std::optional<BackendResponse>& r, const std::optional<BackendError>&) {
                             ++answers;
                             got = r;
                         });
        // Stops the test here if there was no answer, since the checks below read `got` without
        // asking.
        ASSERT_EQ(answers, 1) << c.title << "/" << c.event;
        if (c.error)
            EXPECT_NE(got->errorMessage().find(c.error), std::string::npos) << got->errorMessage();
        else
            EXPECT_FALSE(got->hasError()) << c.title << "/" << c.event << ": " << got->errorMessage();
    }
    EXPECT_EQ(ask(fake, "friends", "level_max_scores", {{"level", 4}})->data().size(), 4u);
    EXPECT_EQ(ask(fake, "market", "coin_products")->data().size(), 7u);
    // The daily bonus adds 3000 and the first purchase takes 1000, which gives 252000. The
    // purchase for 1,000,000 was refused and must change nothing.
    EXPECT_EQ(fake.server().playerProfile().coins(), 250000 + 3000 - 1000);
    // One entry, although the item was asked for twice: the refused purchase adds no booster.
    EXPECT_EQ(fake.server().playerProfile().boosters(), std::vector<std::string>{"MagicEye"});

    // Level files without the structure file. The login must still be answered, with an error that
    // mentions the level storage, so that a client is not left waiting.
    Catalogue broken(false);
    BackendFakeConnection cut(broken.source(), true);
    const auto login = ask(cut, "auth", "login");
    ASSERT_TRUE(login) << "a catalogue that did not load still answers the login";
    EXPECT_NE(login->errorMessage().find("level storage"), std::string::npos) << login->errorMessage();
}

// Compares what the server was told during a round with the log handed in at its end. `reported`
// holds the special actions as they came in, `log` the full list of the round's records. The log
// passes when its start record fits the level and the start time and the special actions agree
// with the reported ones.
TEST(FakeServer, TheValidatorChecksTheStartTheSpecialActionsAndTheField) {
    const Json start = {{"action_name", "GameStartAction"},
                        {"time", 1000},
                        {"cards", {{{"id", 1}, {"x", 10}, {"y", 20}, {"rotate", 0}, {"locked_by", {2}}},
                                   {{"id", 2}, {"x", 30}, {"y", 40}, {"rotate", 5}, {"locked_by", Json::array()}}}}};
    const Json booster = {{"action_name", "UseBoosterAction"}, {"time", 1500}, {"booster", "MagicEye"}};
    const Json card = {{"id", 7}, {"type", "simple"}, {"suit", 1}, {"value", 5}, {"hp", 0}, {"time_left", 0}};
    const Json undo = {{"action_name", "UndoOpenNextDeckCardAction"}, {"time", 1700}, {"card", card}};
    const Json play = {{"action_name", "UseCardAction"}, {"time", 1600}};
    // Takes the record by value and returns the changed copy, so the shared records above stay as
    // they are for the other cases.
    auto with = [](Json record, const char* key, Json value) {
        record[key] = std::move(value);
        return record;
    };
    struct Case {
        const char* name;
        std::vector<Json> reported;
        Json log;
        bool valid;
    } cases[] = {
        {"everything matches", {booster, undo}, {start, booster, play, undo}, true},
        {"no start", {}, {play}, false},
        {"another start time", {}, {with(start, "time", 999)}, false},
        {"a reported action differs only in time", {booster}, {start, with(booster, "time", 1501)}, false},
        {"a reported action is missing", {booster, undo}, {start, booster}, false},
        {"another card in an undo", {undo}, {start, with(undo, "card", with(card, "hp", 1))}, false},
        {"a card missing from the field", {}, {with(start, "cards", Json::array({start["cards"][0]}))}, false},
        {"a card moved", {}, {with(start, "cards", Json::array({with(start["cards"][0], "x", 11), start["cards"][1]}))}, false},
        {"another lock", {}, {with(start, "cards", Json::array({with(start["cards"][0], "locked_by", {9}), start["cards"][1]}))}, false},
    };
    for (const auto& c : cases) {
        GameValidator validator(levelDocument(100));
        // The start time the log must repeat: the start record says 1000, and the case that
        // changes it to 999 fails.
        validator.onStart(1000);
        for (const auto& r : c.reported) validator.logSpecialAction(r);
        EXPECT_EQ(validator.validate(c.log), c.valid) << c.name;
    }
}

TEST(FakeServer, AFacadeGivenTheFakeConnectionLogsInAndPlaysAgainstTheMadeUpPlayer) {
    Catalogue catalogue;
    auto fake = std::make_unique<BackendFakeConnection>(catalogue.source(), true);
    // Taken before the move below. The facade owns the connection afterwards, and the reference
    // stays good while the facade lives.
    BackendFakeConnection& server = *fake;
    BackendServer::Hooks hooks;
    bool loggedIn = false;
    hooks.loggedIn = [&] { loggedIn = true; };
    BackendServer facade(std::move(fake), hooks);
    std::vector<Json> profiles;
    // Set before connect(), because the login answer already carries a profile.
    facade.setOnProfileUpdate([&](const Json& p) { profiles.push_back(p); });
    Json login;
    facade.connect(nullptr, "fake", [&](const Json& data) { login = data; });
    // No waiting is needed: the fake answers during the call, so the handshake is over when
    // connect() returns.
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(login["islands"].size(), 11u);
    ASSERT_FALSE(profiles.empty());
    EXPECT_EQ(profiles.back()["coins"], 250000);
    std::optional<std::string> url;
    // The sent price of 0 does not matter on the first level; the player still pays its 100.
    facade.getProxyByClass<BackendGameProxy>()->requestLevel(
        LevelId(1, 1), 0, [&](std::optional<std::string> u, int32_t, bool, const Json&) { url = u; });
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, server.server().levelStorage().getLevelUrl(1, 1));
    // The level answer brought a profile of its own, and the facade passed it on: 250000 less 100
    // is 249900.
    EXPECT_EQ(profiles.back()["coins"], 250000 - 100);
}
