/*
 * Runs the emulator's command handlers against a mirrored profile and checks what they answer,
 * charge, pay and save. Most tests log in, set the constants or prices they need, and then walk a
 * table of cases through send(), which finds the handler by its command and returns its answer, if
 * there is one. The rows of a table usually share one state, so an expected balance often builds
 * on the rows before it and their order matters. Amounts are compared with the profile and records
 * with the raw save, so a correct answer alone is not enough to pass.
 */
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include <fstream>

#include "backend/mobile/emulator/handlers/auth/AuthEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/bonus/BonusCoinsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/cheat/CheatEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/game/GameEmulatorHandlers.h"
#include "configuration/GameType.h"
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

namespace {

// The value a path of keys and indexes leads to, null where it leads nowhere:
// a wrong shape fails the comparison it feeds, showing what was there, never
// an exception out of the middle of a case.
Json at(const Json& value) { return value; }
// Declared ahead because the index overload below may go on to a key, as in at(first, "cards", 0,
// "type"). Argument-dependent lookup would not find a function of this unnamed namespace later, so
// the name must be visible here.
template <class... Rest>
Json at(const Json& value, const std::string& key, const Rest&... rest);
template <class... Rest>
Json at(const Json& value, int index, const Rest&... rest) {
    // An index past the end gives null, just as a value that is not an array does.
    if (!value.is_array() || index < 0 || std::size_t(index) >= value.size()) return nullptr;
    return at(value[std::size_t(index)], rest...);
}
template <class... Rest>
Json at(const Json& value, const std::string& key, const Rest&... rest) {
    // A missing key and a key that holds null look the same to the caller. Where the difference
    // matters, use contains() instead.
    if (!value.is_object()) return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? Json() : at(*found, rest...);
}

// A text, or "" for anything else.
std::string text(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

}  // namespace

// Adds the handler table and the last message to the fixture. The table is built over the `data`
// object of that moment, so a make() has to be followed by rebuildTable() before another command
// is sent.
class EmulatorHandlers : public EmulatorFixture {
protected:
    EmulatorHandlers() { rebuildTable(); }
    void rebuildTable() { table = makeEmulatorHandlerTable(*data, [] { return std::unique_ptr<ILevelsLoader>(); }); }
    AbstractEmulatorHandler& handler(const std::string& command) { return *table.at(command); }
    // What the save holds under `key`, null when nothing.
    Json saved(const std::string& key) const {
        // Looks into the save's map directly and not through the emulator's data, so it shows what
        // was really written.
        const auto found = save.values.find(key);
        return found == save.values.end() ? Json() : found->second;
    }
    // No value means that the handler gave no answer during the call, which for some commands is
    // the sign of success. `server` stands for the server's answer and matters to the handlers
    // that need a connection.
    std::optional<BackendResponse> send(const std::string& command, Json messageData = nullptr,
                                        const BackendResponse& server = BackendResponse()) {
        const auto slash = command.find('/');
        BackendMessage m(command.substr(0, slash), command.substr(slash + 1), std::move(messageData));
        last = m;
        auto r = run(handler(command), m, server);
        // Taken again after the run, because a handler may change the message before it goes on to
        // the server; the round-end test reads the new balance from here.
        last = m;
        return r;
    }
    // A profile as a login would leave it.
    void loggedIn(Json profile = Json()) {
        // A null profile selects the default one with 700 coins and 4 lives. Any other profile
        // replaces it whole, so a test must name each member it depends on.
        const Json login = serverLoginAnswer(Json::object(), profile);
        ASSERT_FALSE(data->parseLoginData(at(login, "data"), at(login, "profile")));
        Constants::init(at(login, "data", "constants"));
        // The price storage is separate from the emulator's data, and the fixture's constructor
        // has reset it, so it is filled here as the constants are.
        PricesStorage::init(at(login, "data", "prices"));
    }
    void packLevel(const std::string& series, uint32_t island, uint32_t level) {
        const auto path = tmp.path() / "packed" / "levels" / series / std::to_string(island) / (std::to_string(level) + ".1.json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "{}";
    }

    EmulatorHandlerTable table;
    std::optional<BackendMessage> last;
};

TEST_F(EmulatorHandlers, OfflineCommandsAnswerAtOnceFromTheMirror) {
    loggedIn();
    // The two requests pay different amounts: the big one takes the balance from 700 to 3700, and
    // the small one from 3700 to 4200 when all rewards are taken.
    data->mail().parse({{"rewards", {{{"type", "big_request"}, {"from_user", "f1"}}, {{"type", "small_request"}, {"from_user", "f1"}}}}});
    // The deal holds the one card the report below opens: its 20 coins are paid from the deal.
    data->minigame().parse({{"island", 2}, {"cards", Json::array({{{"type", "c"}, {"reward", {{"type", "coins"}, {"count", 20}}}}})}});
    // The free pack pays the prize drawn for a watched video; the win bonus
    // is the validated round's 30 coins doubled, for another.
    data->constants().set("constants_free_pack", {{"enabled", true}, {"rewards", Json::array({{{"coins", 50}, {"size", "s"}, {"weight", 1}}})}});
    data->constants().set("constants_win_bonus_multiplier", {{"enabled", true}, {"coins_multiplier", 2}});
    // The win bonus needs both a won round and a watched video. It pays the part above the coins
    // already earned: 30 coins at a multiplier of 2 give 30 more, from 4250 to 4280.
    data->freeCoins().roundWon(LevelId(1, 1), 30);
    data->freeCoins().setDrawnPrize({{"coins", 50}, {"size", "s"}});
    data->freeCoins().videoWatched(ServerEmulatorFreeCoinsData::WIN_BONUS);
    // The rows run in order on one state, so coinsAfter is a running balance. The second
    // take_reward names a friend who sent nothing and leaves it at 3700 without an error. The
    // second totem/start finds the round already started and is not confirmed.
    struct Case {
        const char* command;
        Json message;
        // Null demands an answer with no data at all. An object checks the members it names and
        // ignores others, so an empty object checks nothing.
        Json expectedData;  // compared member by member
        std::optional<int64_t> coinsAfter;
        bool profileExpected;
        Json error;
    } cases[] = {
        {"mail/take_reward", {{"friendId", "f1"}, {"type", "big_request"}}, Json::object(), 3700, true, nullptr},
        {"mail/take_reward", {{"friendId", "zz"}, {"type", "big_request"}}, Json::object(), 3700, true, nullptr},
        {"mail/take_all_rewards", Json::object(), {{"rewards", Json::array()}}, 4200, true, nullptr},
        {"free_pack/take", {{"coins", 50}}, {{"confirmed", true}}, 4250, true, nullptr},
        {"game/win_game_bonus_coins_multiplier", {{"coins", 30}, {"island", 1}, {"level", 1}}, {{"coins", 30}}, 4280, true, nullptr},
        {"profile/claim_free_live", nullptr, nullptr, 4280, true, nullptr},
        {"client_values/update", {{"update", Json::array({{{"key", "k"}, {"value", 1}}})}, {"expired", nullptr}}, nullptr, 4280, false, nullptr},
        {"totem/start", nullptr, {{"island", 2}, {"confirmed", true}}, 4280, false, nullptr},
        {"totem/start", nullptr, {{"confirmed", false}}, 4280, false, nullptr},
        {"totem/card_opened", {{"type", "c"}, {"reward", {{"type", "coins"}, {"count", 20}}}}, {{"confirmed", true}}, 4300, true, nullptr},
        {"game/start", 12345, nullptr, 4300, false, nullptr},
        {"profile/fetch", nullptr, nullptr, 4300, false, nullptr},
    };
    for (const auto& c : cases) {
        std::optional<BackendResponse> r;
        SCOPED_TRACE(std::string(c.command) + " " + c.message.dump());
        if (table.count(c.command)) {
            r = send(c.command, c.message);
        } else {
            // profile/fetch has no entry in the table, so its row goes through the null handler,
            // which must still answer at once.
            NullEmulatorHandler null(*data);
            BackendMessage m("profile", "fetch");
            r = run(null, m);
        }
        ASSERT_TRUE(r);
        if (c.expectedData.is_null()) {
            EXPECT_FALSE(r->hasData());
        }
        for (const auto& [k, v] : c.expectedData.items()) EXPECT_EQ(at(r->data(), k), v) << k;
        EXPECT_EQ(r->hasProfile(), c.profileExpected);
        EXPECT_EQ(r->error(), c.error);
        if (c.coinsAfter) {
            EXPECT_EQ(data->profile().coins(), *c.coinsAfter);
        }
        // The answer must carry the request it belongs to.
        ASSERT_TRUE(r->request());
    }
    const Json updates = saved("client_values");
    ASSERT_TRUE(updates.is_array() && !updates.empty()) << updates;
    EXPECT_EQ(at(updates.back(), "key"), "k");
    // The deal had a single card, so paying it ends the round and nothing of it stays in the save.
    EXPECT_EQ(saved("totem_data"), nullptr);
}

// A request is answered with a file URL when a packed copy exists, with a server URL when only a
// level server is known, and with an error otherwise.
TEST_F(EmulatorHandlers, ALevelRequestNamesTheFileOrRefuses) {
    loggedIn();
    packLevel("encrypted", 1, 1);
    packLevel("expert_encrypted", 3, 4);
    struct Case {
        const char* name;
        Json message;
        uint32_t lives;
        std::optional<std::string> urlEnd;
        Json error;
    } cases[] = {
        {"packed main level", {{"island", 1}, {"level", 1}}, 3, "/packed/levels/encrypted/1/1.1.json", nullptr},
        {"packed expert level", {{"island", 3}, {"level", 4}, {"expert", true}}, 3, "/packed/levels/expert_encrypted/3/4.1.json", nullptr},
        {"no life", {{"island", 1}, {"level", 1}}, 0, std::nullopt, "Not enough lives"},
        {"no copy and no level server", {{"island", 9}, {"level", 9}}, 3, std::nullopt, "no copy of the level encrypted/9/9"},
        {"not a level", {{"island", "x"}}, 3, std::nullopt, "bad level request"},
    };
    for (const auto& c : cases) {
        // Forgets the level of the row before; without this, the check that a refused request
        // records nothing could see the earlier level.
        data->game().resetCurrent();
        SCOPED_TRACE(c.name);
        // Each row sets its own number of lives, and the row with 0 must be refused even though
        // its level file exists.
        data->profile().parse({{"lives", {{"count", c.lives}}}, {"userId", "u1"}});
        const auto r = send("game/request_level", c.message);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->error(), c.error);
        if (c.urlEnd) {
            // The temporary folder differs from run to run, so only the scheme and the end of the
            // URL are compared.
            const std::string url = text(at(r->data(), "url"));
            EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
            // The length is tested first because the subtraction is unsigned and would wrap for a
            // URL shorter than the expected end.
            EXPECT_TRUE(url.size() >= c.urlEnd->size() &&
                        url.compare(url.size() - c.urlEnd->size(), c.urlEnd->size(), *c.urlEnd) == 0)
                << url;
            EXPECT_EQ(at(r->data(), "additional_deck_cards"), 0);
            EXPECT_EQ(at(r->data(), "free_additional_cards_available"), true);
            EXPECT_TRUE(data->game().currentLevelId());
        } else {
            EXPECT_FALSE(r->hasData());
            EXPECT_FALSE(data->game().currentLevelId()) << "nothing is recorded";
        }
    }
    // The same level 9/9 was refused in the table above. With a base URL it is answered with a
    // remote address, whose file name is 9.json and not the 9.1.json of the packed copies.
    data->levels().setBaseLevelsURL("https://levels.example");
    const auto remote = send("game/request_level", {{"island", 9}, {"level", 9}});
    ASSERT_TRUE(remote);
    EXPECT_EQ(at(remote->data(), "url"), "https://levels.example/encrypted/9/9.json");
}

// Each action is charged at the price of the emulator's own table for its use
// in the round; a record naming another price, a negative one included,
// charges nothing and is answered with an error. The wild-card bookkeeping
// follows the accepted records.
TEST_F(EmulatorHandlers, RoundActionsAreChargedOnlyAtThePricesOfTheTable) {
    // The lives game, as the shipped builds play it: undos are priced by the table's list.
    struct LivesGame {
        // The game type is global. The destructor restores it even when an ASSERT leaves the test
        // early, and the coins-game test below depends on that.
        LivesGame() { GameType::setCoinsGame(false); }
        ~LivesGame() { GameType::setCoinsGame(true); }
    } livesGame;
    // These prices replace the default ones whole, which is why the booster and wild card prices
    // are repeated. The lists give the price by use: the first undo costs 100 and later ones 200,
    // the first play-on 300 and later ones 600.
    const Json login = serverLoginAnswer(
        {{"prices", {{"boosters", 1000}, {"wild_card", 2000}, {"undo", {100, 200}}, {"more_cards", {300, 600}}}}},
        {{"coins", 100000}, {"lives", {{"count", 5}}}, {"wildCards", 1}, {"boosters", {"A", "B"}}, {"userId", "u"}});
    ASSERT_FALSE(data->parseLoginData(at(login, "data"), at(login, "profile")));
    packLevel("encrypted", 1, 4);
    ASSERT_TRUE(send("game/request_level", {{"island", 1}, {"level", 4}}));
    // The rows form one round. Refused and free actions do not move the price lists on: after four
    // refused undos the first accepted one still costs 100, and the streak bonus for 0 leaves the
    // second play-on at 600. A wild card leaves the count when it is used, not when it is opened,
    // and using one that no accepted record opened takes nothing.
    struct Step {
        const char* what;
        Json action;
        // An accepted action gets no answer from the emulator, while a refused one is answered
        // with an error. The check below therefore expects an answer exactly where the row says
        // refused.
        bool refused;
        int64_t charged;
        uint32_t wildCards;
        Json boosters;
    } steps[] = {
        {"an undo at a negative price", {{"action_name", "UndoUseCardAction"}, {"price", -1000000}}, true, 0, 1, {"A", "B"}},
        {"an undo at a price of the client's", {{"action_name", "UndoUseCardAction"}, {"price", 50}}, true, 0, 1, {"A", "B"}},
        {"an undo priced as a text", {{"action_name", "UndoUseCardAction"}, {"price", "100"}}, true, 0, 1, {"A", "B"}},
        {"an undo priced with a fraction", {{"action_name", "UndoOpenNextDeckCardAction"}, {"price", 100.5}}, true, 0, 1, {"A", "B"}},
        {"the first undo at the table's first price", {{"action_name", "UndoUseCardAction"}, {"price", 100}}, false, 100, 1, {"A", "B"}},
        {"the second undo at the first price again", {{"action_name", "UndoOpenNextDeckCardAction"}, {"price", 100}}, true, 0, 1, {"A", "B"}},
        {"the second undo at the second price", {{"action_name", "UndoOpenNextDeckCardAction"}, {"price", 200}}, false, 200, 1, {"A", "B"}},
        {"a later undo at the last price", {{"action_name", "UndoUseCardAction"}, {"price", 200}}, false, 200, 1, {"A", "B"}},
        {"a free undo", {{"action_name", "UndoUseCardAction"}, {"price", 0}}, false, 0, 1, {"A", "B"}},
        {"a booster at a negative price", {{"action_name", "UseBoosterAction"}, {"booster", "A"}, {"price", -1000}}, true, 0, 1, {"A", "B"}},
        {"a booster bought cheap", {{"action_name", "UseBoosterAction"}, {"booster", "Z"}, {"price", 1}}, true, 0, 1, {"A", "B"}},
        {"a booster bought at the table's price", {{"action_name", "UseBoosterAction"}, {"booster", "Z"}, {"price", 1000}}, false, 1000, 1, {"A", "B"}},
        {"a held booster used for nothing", {{"action_name", "UseBoosterAction"}, {"booster", "A"}, {"price", 0}}, false, 0, 1, {"B"}},
        {"a wild card at a negative price", {{"action_name", "OpenWildCardAction"}, {"price", -2000}}, true, 0, 1, {"B"}},
        {"a wild card bought cheap", {{"action_name", "OpenWildCardAction"}, {"price", 500}}, true, 0, 1, {"B"}},
        {"the wild card no refused record opened", {{"action_name", "UseWildCardAction"}}, false, 0, 1, {"B"}},
        {"a held wild card opened", {{"action_name", "OpenWildCardAction"}, {"price", 0}}, false, 0, 1, {"B"}},
        {"the held wild card used", {{"action_name", "UseWildCardAction"}}, false, 0, 0, {"B"}},
        {"a wild card bought at the table's price", {{"action_name", "OpenWildCardAction"}, {"price", 2000}}, false, 2000, 1, {"B"}},
        {"the bought wild card used", {{"action_name", "UseWildCardAction"}}, false, 0, 0, {"B"}},
        {"a play-on at a negative price", {{"action_name", "ApplyGameBonusAction"}, {"wildCard", true}, {"price", -900}}, true, 0, 0, {"B"}},
        {"the first play-on at the second price", {{"action_name", "ApplyGameBonusAction"}, {"price", 600}}, true, 0, 0, {"B"}},
        {"the first play-on at the first price", {{"action_name", "ApplyGameBonusAction"}, {"wildCard", true}, {"price", 300}}, false, 300, 1, {"B"}},
        {"a streak bonus for nothing", {{"action_name", "ApplyGameBonusAction"}, {"price", 0}}, false, 0, 1, {"B"}},
        {"the second play-on at the second price", {{"action_name", "ApplyGameBonusAction"}, {"price", 600}}, false, 600, 1, {"B"}},
        {"added cards at a negative price", {{"action_name", "AddCardsAction"}, {"price", -1}}, true, 0, 1, {"B"}},
        {"an action that costs nothing", {{"action_name", "OpenNextDeckCardAction"}, {"price", -5}}, false, 0, 1, {"B"}},
    };
    // Tracks the expected balance. The accepted rows cost 100 + 200 + 200 + 1000 + 2000 + 300 +
    // 600 = 4400, which takes 100000 down to 95600.
    int64_t coins = data->profile().coins();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const auto answer = send("game/action_performed", s.action);
        EXPECT_EQ(answer.has_value(), s.refused);
        if (answer) {
            EXPECT_FALSE(answer->error().is_null());
        }
        coins -= s.charged;
        EXPECT_EQ(data->profile().coins(), coins);
        EXPECT_EQ(data->profile().wildCards(), s.wildCards);
        // A held booster that is used leaves the saved list. The bought "Z" never enters it,
        // because buying and using it are one action.
        EXPECT_EQ(saved("boosters"), s.boosters);
    }
    // A new round counts its undos afresh.
    ASSERT_TRUE(send("game/request_level", {{"island", 1}, {"level", 4}}));
    // In the round before, an undo already cost 200. The price of 100 is accepted again because
    // the new request restarted the count.
    EXPECT_FALSE(send("game/action_performed", {{"action_name", "UndoUseCardAction"}, {"price", 100}}));
    EXPECT_EQ(data->profile().coins(), coins - 100);
}

// In the coins game an undo costs half the level price per undo of the round,
// cut to its two leading digits, from the level price of the level request.
TEST_F(EmulatorHandlers, InTheCoinsGameAnUndoIsPricedFromTheLevelPrice) {
    // The coins game is the state the other tests leave behind; this stops the test early if one
    // of them did not restore it.
    ASSERT_TRUE(GameType::isCoinsGame());
    loggedIn({{"coins", 10000}, {"lives", {{"count", 5}}}, {"userId", "u"}});
    packLevel("encrypted", 1, 4);
    ASSERT_TRUE(send("game/request_level", {{"island", 1}, {"level", 4}, {"price", 3300}}));
    // For the level price 3300 the undos come to 1650, 3300 and 4950, and keeping two leading
    // digits makes them 1600, 3300 and 4900. A refused undo does not count, so the first accepted
    // one is still priced as the first.
    struct Step {
        const char* what;
        int64_t price;
        bool refused;
    } steps[] = {
        {"the first undo at a price of the client's", 100, true},
        {"the first undo at half the level price, cut to 1600", 1600, false},
        {"the second undo at the first one's price", 1600, true},
        {"the second undo at the level price", 3300, false},
        {"the third undo at 4950, cut to 4900", 4900, false},
    };
    // Read after the level request, so the comparison covers the undo charges alone.
    int64_t coins = data->profile().coins();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(send("game/action_performed", {{"action_name", "UndoUseCardAction"}, {"price", s.price}}).has_value(), s.refused);
        if (!s.refused) coins -= s.price;
        EXPECT_EQ(data->profile().coins(), coins);
    }
}

TEST_F(EmulatorHandlers, TheEndOfARoundRecordsAWinAndChargesALossOutsideTheTutorial) {
    // The next life is due in ten minutes and the manual clock stands still, so no life can come
    // back during the test and hide a loss.
    loggedIn({{"coins", 100}, {"lives", {{"count", 3}, {"nextLifeTS", now() + 10 * MINUTE}}}, {"userId", "u"}});
    packLevel("encrypted", 1, 2);
    env.hasActiveLearning = [](const LevelId& id) { return id == LevelId(1, 2); };
    env.isSecondLevelPassed = [] { return true; };
    // The data was built in the base constructor, before these callbacks were set, so the
    // environment has to be handed over again.
    data->environment() = env;

    send("game/request_level", {{"island", 1}, {"level", 2}});
    auto r = send("game/end", {{"game", {{"island", 1}, {"level", 2}}}, {"result", {{"win", false}}}});
    ASSERT_TRUE(r);
    EXPECT_EQ(data->profile().lives(), 3u) << "a tutorial level costs no life";
    EXPECT_EQ(r->data(), Json({{"valid", true}}));
    EXPECT_TRUE(r->hasProfile());

    packLevel("encrypted", 2, 5);
    send("game/request_level", {{"island", 2}, {"level", 5}});
    // The end names no level, so it is settled against the requested 2-5. That level has no active
    // tutorial, and the loss takes the lives from 3 to 2.
    send("game/end", {{"result", {{"win", false}}}});
    EXPECT_EQ(data->profile().lives(), 2u);

    // The level held no stars, so two new ones allow 2 * 60 = 120 coins, and a score of 800 is too
    // low to add any. The claimed 120 is thus exactly the limit and takes the balance from 100 to
    // 220.
    data->constants().set("constants_star_coins", 60);
    send("game/request_level", {{"island", 2}, {"level", 5}});
    r = send("game/end", {{"game", {{"island", 2}, {"level", 5}}},
                          {"result", {{"win", true}, {"coins", 120}, {"score", 800}, {"stars", {true, true, false}},
                                      {"additional_cards", 1}, {"balance", 1}}}});
    EXPECT_EQ(data->profile().coins(), 220);
    ASSERT_TRUE(last);
    // The command said a balance of 1; the handler replaces it in the message itself, which is why
    // `last` is read and not the answer.
    EXPECT_EQ(at(last->data(), "result", "balance"), 220) << "the command goes on with the new balance";
    EXPECT_EQ(at(saved("progress"), "2", "5"), Json({{"score", 800}, {"stars", 3}}));
    // The win is also written to a separate list of changes, besides the progress itself.
    EXPECT_EQ(at(saved("progress_changes"), "2", "5", "score"), 800);
    EXPECT_FALSE(data->profile().isAddCardsFree());
    // The end releases the level, so a second end would need a new request.
    EXPECT_FALSE(data->game().currentLevelId());

}

// A round's end settles the level the emulator handed out at the last
// request, and a won round pays no more than that level allows: the stars'
// coins for each star not held before the round (the emulator's progress
// record), plus a coin per 1000 points up to 25. Anything else is refused
// (`valid` false), records nothing, pays nothing and counts as lost.
TEST_F(EmulatorHandlers, ARoundsEndIsRefusedUnlessItIsTheLevelHandedOutAndPaysWhatItAllows) {
    loggedIn({{"coins", 1000}, {"lives", {{"count", 5}}}, {"userId", "u"}});
    data->constants().set("constants_star_coins", 40);
    packLevel("encrypted", 2, 5);
    packLevel("encrypted", 13, 18);
    // One star is held beforehand, so a claim for that star alone has nothing left to pay.
    data->progress().completeLevel(LevelId(2, 5), 700, {true, false, false});
    const Json heldBefore = at(saved("progress"), "2", "5");
    // Builds the end of a won round. Without `game` it names 2-5, the level that the rows request;
    // the two mismatch rows pass another one.
    auto won = [](Json coins, Json stars, uint32_t score, Json game = Json()) {
        Json d{{"result", {{"win", true}, {"coins", coins}, {"score", score}, {"stars", stars}}}};
        d["game"] = game.is_null() ? Json{{"island", 2}, {"level", 5}, {"expert", false}} : game;
        return d;
    };
    // With one star held, {true, true, false} at 3400 points allows 40 for the new star and 3 for
    // the score, so 43 is paid and 44 refused. The next row holds two stars and could claim 40 +
    // 25 for 26400 points, the score part being capped at 25; it asks for 10 and gets 10. A
    // refused claim is not cut down to the limit but pays nothing.
    struct Case {
        const char* what;
        bool requested;
        Json end;
        bool valid;
        int64_t paid;
        uint32_t livesSpent;
    } cases[] = {
        {"a million coins", true, won(1000000, {true, true, true}, 26400), false, 0, 1},
        {"another level than the one handed out", true, won(10, {true, true, true}, 5000, {{"island", 13}, {"level", 18}}), false, 0, 1},
        {"an expert level of the same numbers", true, won(10, {true, true, true}, 5000, {{"island", 2}, {"level", 5}, {"expert", true}}), false, 0, 1},
        {"an end with no level handed out", false, won(10, {true, false, false}, 900), false, 0, 0},
        {"the coins of a star held before", true, won(40, {true, false, false}, 900), false, 0, 1},
        {"negative coins", true, won(-5, {true, false, false}, 900), false, 0, 1},
        {"one coin over the limit", true, won(44, {true, true, false}, 3400), false, 0, 1},
        {"the coins of the new star and the score bonus", true, won(43, {true, true, false}, 3400), true, 43, 0},
        {"less than the limit", true, won(10, {true, true, true}, 26400), true, 10, 0},
        {"a lost round", true, {{"game", {{"island", 2}, {"level", 5}}}, {"result", {{"win", false}, {"coins", 999}}}}, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row that skips the request relies on the end of the row before having released its
        // level. With no level handed out, its refusal costs no life.
        if (c.requested) {
            ASSERT_TRUE(send("game/request_level", {{"island", 2}, {"level", 5}}));
        }
        const int64_t coins = data->profile().coins();
        const uint32_t lives = data->profile().lives();
        const Json progress = saved("progress");
        const auto r = send("game/end", c.end);
        ASSERT_TRUE(r);
        EXPECT_EQ(at(r->data(), "valid"), c.valid);
        // An error comes with a refusal and with nothing else. A lost round is still a valid end,
        // and the 999 coins it names are not paid.
        EXPECT_EQ(r->error().is_null(), c.valid);
        EXPECT_EQ(data->profile().coins(), coins + c.paid);
        EXPECT_EQ(lives - data->profile().lives(), c.livesSpent);
        if (!c.valid) {
            EXPECT_EQ(saved("progress"), progress) << "a refused round records nothing";
        }
        // Level 13-18 has a packed file and was named in an end, but it was never requested, so it
        // must not reach the record.
        EXPECT_FALSE(saved("progress").contains("13"));
        EXPECT_FALSE(data->game().currentLevelId());
        // Returns the lives the row cost, so each row starts with the same number and none is
        // refused for want of a life.
        data->profile().addLives(c.livesSpent);
    }
    // The stars grew from 1 to 3 to 7 over the accepted wins.
    EXPECT_EQ(at(saved("progress"), "2", "5", "stars"), 7);
    EXPECT_NE(at(saved("progress"), "2", "5"), heldBefore);
}

TEST_F(EmulatorHandlers, PurchasesForCoinsAreChargedOnlyWhenConfirmed) {
    loggedIn({{"coins", 1500}, {"lives", {{"count", 4}, {"nextLifeTS", now() + 10 * MINUTE}}}, {"userId", "u"}});
    // Replaces the login's prices with a list for refilling lives; one missing life costs its
    // first entry, 300.
    PricesStorage::init({{"boosters", 1000}, {"wild_card", 2000}, {"refill_lives", {300, 500}}});
    // The balance runs on through the rows: 1500, then 500 after the booster, then 200 after the
    // refill. With 4 of 5 lives held, a refill of 2 is refused for its count although 500 is a
    // listed price. An undo is not sold by this command, so even a price of 0 is a mismatch.
    struct Case {
        Json item;
        bool confirmed;
        Json error;
        int64_t coinsAfter;
        uint32_t livesAfter;
    } cases[] = {
        {{{"type", "Booster"}, {"id", "A"}, {"price", 900}}, false, "error_price_mismatch", 1500, 4},
        {{{"type", "RefillLives"}, {"count", 2}, {"price", 500}}, false, "error_invalid_lives_count", 1500, 4},
        {{{"type", "RefillLives"}, {"count", 1}, {"price", 0}}, false, "error_price_mismatch", 1500, 4},
        {{{"type", "WildCard"}, {"price", 2000}}, false, "error_not_enough_money", 1500, 4},
        {{{"type", "Undo"}, {"price", 0}}, false, "error_price_mismatch", 1500, 4},
        {{{"type", "Booster"}, {"id", "A"}, {"price", -5}}, false, "error_not_enough_money", 1500, 4},
        {{{"type", "Booster"}, {"id", "A"}, {"price", 1000}}, true, nullptr, 500, 4},
        {{{"type", "Booster"}, {"id", "A"}, {"price", 1000}}, false, "error_not_enough_money", 500, 4},
        {{{"type", "RefillLives"}, {"count", 1}, {"price", 300}}, true, nullptr, 200, 5},
    };
    for (const auto& c : cases) {
        const auto r = send("in_game_purchases/buy_item", c.item);
        SCOPED_TRACE(c.item.dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(at(r->data(), "confirmed"), c.confirmed);
        EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(data->profile().coins(), c.coinsAfter);
        EXPECT_EQ(data->profile().lives(), c.livesAfter);
        // The answer shows the profile after a refusal too, so the caller can correct its own
        // balance.
        EXPECT_EQ(at(r->profile(), "coins"), c.coinsAfter);
    }
    // The booster was asked for four times and confirmed once, so it is held once.
    EXPECT_EQ(saved("boosters"), Json({"A"}));

    // Now there is money enough, so the refusal no longer comes from the balance as it did in the
    // table.
    data->profile().parse({{"coins", 5000}, {"lives", {{"count", 5}}}, {"userId", "u"}});
    const auto wild = send("in_game_purchases/buy_item", {{"type", "WildCard"}, {"price", 2000}});
    ASSERT_TRUE(wild);
    EXPECT_EQ(at(wild->data(), "confirmed"), false) << "a wild card bought this way gives nothing";
    EXPECT_EQ(data->profile().coins(), 5000) << "and so is not charged";
}

TEST_F(EmulatorHandlers, AStorePurchaseCheckCreditsWhatTheServerConfirmed) {
    loggedIn({{"coins", 10}, {"lives", {{"count", 5}}}, {"wildCards", 0}, {"userId", "u"}});
    // This command cannot be settled offline: what is credited comes from the server's answer,
    // which the test passes in as the third argument.
    EXPECT_TRUE(handler("market/check").isConnectionRequired());
    // The pack is added to the mirrored profile, 10 + 1000 = 1010 coins, and the answer carries
    // that profile. The error sent along with a confirmed purchase is dropped.
    auto r = send("market/check", {{"productId", "p"}},
                  answer({{"data", {{"purchase_made", true}, {"pack", {{"coins", 1000}, {"boosters", {"X", "Y"}}, {"wildCards", 2}}}}},
                          {"error", {{"message", "ignored"}}}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(at(r->profile(), "coins"), 1010);
    EXPECT_EQ(at(r->profile(), "boosters"), Json({"X", "Y"}));
    EXPECT_EQ(at(r->profile(), "wildCards"), 2);
    EXPECT_FALSE(r->hasError());
    EXPECT_EQ(at(r->request()->data(), "productId"), "p");

    // A count without a confirmed purchase credits nothing. With purchase_made true, the same bare
    // count is paid as coins, from 1010 to 1060.
    r = send("market/check", nullptr, answer({{"data", {{"purchase_made", false}, {"count", 50}}}}));
    EXPECT_EQ(data->profile().coins(), 1010);
    r = send("market/check", nullptr, answer({{"data", {{"purchase_made", true}, {"count", 50}}}}));
    EXPECT_EQ(data->profile().coins(), 1060);
}

// No login is made here, since these handlers relay the server's answer and read nothing the test
// would have to set up in the profile.
TEST_F(EmulatorHandlers, ConnectionRequiredCommandsPassTheServersAnswerOn) {
    for (const char* command : {"mail/ask_life", "mail/send_life", "friends/list_update", "friends/invite"}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(handler(command).isConnectionRequired());
        // The answer holds data, a profile and an error at once, so the loss of any one of the
        // three would show.
        const auto r = send(command, {{"friendIds", {"a"}}},
                            answer({{"data", {{"x", 1}}}, {"profile", {{"coins", 1}}}, {"error", {{"message", "e"}}}}));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->data(), Json({{"x", 1}}));
        EXPECT_EQ(r->profile(), Json({{"coins", 1}}));
        EXPECT_EQ(r->error(), Json({{"message", "e"}}));
    }
    // The high scores are the exception among these: the data is passed on but the error is left
    // out.
    const auto top = send("friends/level_max_scores", {{"island", 1}, {"level", 1}},
                          answer({{"data", {{"top", 1}}}, {"error", {{"message", "e"}}}}));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->data(), Json({{"top", 1}}));
    EXPECT_FALSE(top->hasError());
}

TEST_F(EmulatorHandlers, CheatsAnswerOnlyInDebugBuilds) {
    loggedIn({{"coins", 10}, {"lives", {{"count", 5}}}, {"userId", "u"}});
    // Island 1 lists just its levels 17 and 18 and island 2 has three levels, five in all, so a
    // few steps reach both an island's border and the end of the game.
    const Json islands = Json::array({{{"id", 1}, {"levels", Json::array({{{"id", 17}}, {{"id", 18}}})}},
                                      {{"id", 2}, {"levels", Json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}})}}});
    // The login set 13 islands. The reset clears that before the two-island game is set up.
    Constants::reset();
    Constants::init({{"islands_count", 2}});
    IslandsStorage::init(islands);

    auto coins = send("mobile_cheat/coins", {{"coins", 1000}});
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->error(), CheatEmulatorHandler::NOT_IN_THIS_BUILD);
    EXPECT_EQ(data->profile().coins(), 10);

    // The flag is off by default, which is why the same command was refused above. It is changed
    // on the environment inside `data` and takes effect at once, without a new table.
    data->environment().debugBuild = true;
    data->environment().playerCurrentLevel = [] { return LevelId(1, 17); };
    coins = send("mobile_cheat/coins", {{"coins", 1000}});
    ASSERT_TRUE(coins);
    EXPECT_FALSE(coins->hasError());
    EXPECT_EQ(data->profile().coins(), 1010);

    // Three steps from 1-17 pass 1-17, 1-18 and 2-1, crossing to the next island, and leave 2-2 as
    // the current level.
    auto add = send("mobile_cheat/add_progress", {{"count", 3}});
    ASSERT_TRUE(add);
    EXPECT_EQ(add->data(), Json({{"wasLevelChanged", true}, {"currentLevel", {{"island", 2}, {"level", 2}}}}));
    for (auto [i, l] : {std::pair{"1", "17"}, {"1", "18"}, {"2", "1"}})
        EXPECT_EQ(at(saved("progress"), i, l), Json({{"score", 1000}, {"stars", 7}})) << i << "-" << l;
    // Level 2-3 has no successor, so the player stays on it although the count would reach
    // further.
    add = send("mobile_cheat/add_progress", {{"count", 5}});
    ASSERT_TRUE(add);
    EXPECT_EQ(at(add->data(), "currentLevel"), Json({{"island", 2}, {"level", 3}}));
    EXPECT_EQ(at(saved("progress"), "2", "3"), Json({{"score", 1000}, {"stars", 7}})) << "the last level is passed too";
    add = send("mobile_cheat/add_progress", {{"count", 1}});
    ASSERT_TRUE(add);
    EXPECT_EQ(at(add->data(), "wasLevelChanged"), false) << "the last level of the last island, passed already";

    // The player now stands on the first level, so clearing changes no level. The progress in the
    // save does not become empty, and the coins are set to 5000.
    data->environment().playerCurrentLevel = [] { return LevelId(1, 1); };
    auto clear = send("mobile_cheat/clear_progress", Json::object());
    ASSERT_TRUE(clear);
    EXPECT_EQ(at(clear->data(), "wasLevelChanged"), false);
    EXPECT_FALSE(saved("progress").empty());
    EXPECT_EQ(data->profile().coins(), 5000);
}

// What the emulator pays without a purchase is its own reckoning: the amounts
// of its settings, a configured prize, a bonus bounded by the validated round.
TEST_F(EmulatorHandlers, FreeCoinsArePaidOnTheEmulatorsTermsAndForgedClaimsAreRefused) {
    loggedIn();
    // The wait is in milliseconds, and the case table below steps the clock to just before its end
    // and then onto it.
    data->constants().set("constants_bonus_coins", {{"daily", 250}, {"game", 70}, {"game_wait_ms", 90000}});
    data->constants().set("constants_free_pack", 
        {{"enabled", true}, {"rewards", Json::array({{{"coins", 50}, {"size", "s"}, {"weight", 1}}, {{"coins", 200}, {"size", "l"}, {"weight", 1}}})}});
    data->constants().set("constants_win_bonus_multiplier", {{"enabled", true}, {"coins_multiplier", 1.5}, {"max_coins_limit_to_show_bonus", 100}});
    const int64_t start = data->profile().coins();
    // The rows share one clock and one profile. 24 hours bring a new daily bonus; 89999 ms after
    // the game bonus is still too early, and 1 ms more makes it due. The win bonus pays the part
    // above 1, rounded down: 25 * 0.5 = 12.5 gives 12. A round that earned exactly the limit of
    // 100 gets none.
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* command;
        Json message;
        int64_t paid;  // coins the profile gains
        bool refused;
    } cases[] = {
        {"the daily bonus pays the emulator's amount, not the client's", nullptr, "bonus_coins/get_daily", 999999, 250, false},
        {"a second daily bonus on the same day", nullptr, "bonus_coins/get_daily", 250, 0, true},
        {"the next day's daily bonus", [&] { clock.advance(24 * 3600 * 1000); }, "bonus_coins/get_daily", 1, 250, false},
        {"the game bonus, due at once on a fresh profile", nullptr, "bonus_coins/get_game_bonus", 999999, 70, false},
        {"the game bonus again before its wait", [&] { clock.advance(89999); }, "bonus_coins/get_game_bonus", 70, 0, true},
        {"the game bonus after its wait", [&] { clock.advance(1); }, "bonus_coins/get_game_bonus", 70, 70, false},
        {"a win bonus without a watched video", [&] { data->freeCoins().roundWon(LevelId(2, 3), 25); }, "game/win_game_bonus_coins_multiplier", {{"coins", 12}, {"island", 2}, {"level", 3}}, 0, true},
        {"a win bonus of 1.5 on 25 coins pays 12 whatever the client asks",
         [&] { data->freeCoins().roundWon(LevelId(2, 3), 25); data->freeCoins().videoWatched("win_bonus_coins"); },
         "game/win_game_bonus_coins_multiplier", {{"coins", 999999}, {"island", 2}, {"level", 3}}, 12, false},
        {"a second win bonus for the same round", [&] { data->freeCoins().videoWatched("win_bonus_coins"); }, "game/win_game_bonus_coins_multiplier", {{"coins", 12}, {"island", 2}, {"level", 3}}, 0, true},
        {"a win bonus for another level than the won one", [&] { data->freeCoins().roundWon(LevelId(2, 4), 25); }, "game/win_game_bonus_coins_multiplier", {{"coins", 12}, {"island", 2}, {"level", 3}}, 0, true},
        {"a win bonus of a round at the limit", [&] { data->freeCoins().roundWon(LevelId(2, 5), 100); }, "game/win_game_bonus_coins_multiplier", {{"coins", 50}, {"island", 2}, {"level", 5}}, 0, true},
        {"a win bonus of a round that earned nothing", [&] { data->freeCoins().roundWon(LevelId(2, 6), 0); }, "game/win_game_bonus_coins_multiplier", {{"coins", 50}, {"island", 2}, {"level", 6}}, 0, true},
    };
    // The paid rows add 250 + 250 + 70 + 70 + 12 = 652 to the starting balance.
    int64_t expected = start;
    for (const auto& c : cases) {
        // Most rows that need no preparation hold an empty function, and calling one of those
        // would throw.
        if (c.before) c.before();
        SCOPED_TRACE(c.name);
        auto r = send(c.command, c.message);
        ASSERT_TRUE(r);
        expected += c.paid;
        EXPECT_EQ(data->profile().coins(), expected);
        EXPECT_EQ(r->error().is_null(), !c.refused) << r->error();
        EXPECT_TRUE(r->hasProfile());
    }
}

TEST_F(EmulatorHandlers, TheLoginAnswerAndTheAmountRequestNameTheEmulatorsBonusCoins) {
    loggedIn();
    data->constants().set("constants_bonus_coins", {{"daily", 250}, {"game", 70}, {"game_wait_ms", 90000}});
    auto amount = send("bonus_coins/get_game_bonus_amount");
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->data(), 70);
    // "game" is the time left until the bonus in milliseconds, not an amount; 0 means it can be
    // taken now.
    const Json fresh = at(AuthLoginEmulatorHandler::loginPayload(*data, false, nullptr), "bonusCoins");
    EXPECT_EQ(fresh, Json({{"daily", {{"available", true}, {"amount", 250}}}, {"game", 0}}));
    ASSERT_TRUE(send("bonus_coins/get_daily", 250));
    ASSERT_TRUE(send("bonus_coins/get_game_bonus", 70));
    // 30000 of the 90000 ms have passed, so the second payload names 60000. The daily bonus is no
    // longer available, but its amount is still given.
    clock.advance(30000);
    const Json taken = at(AuthLoginEmulatorHandler::loginPayload(*data, false, nullptr), "bonusCoins");
    EXPECT_EQ(taken, Json({{"daily", {{"available", false}, {"amount", 250}}}, {"game", 60000}}));
}

// A rewarded video counts once: the report that starts it gets the
// emulator's id, and only a success carrying a started, unused id counts. For
// the free pack the emulator then draws the prize by the configured weights
// and answers it; the one take pays that prize, whatever coins it names.
TEST_F(EmulatorHandlers, AFreePackPaysThePrizeDrawnForAStartedVideoOnce) {
    loggedIn();
    // The prize of weight 0 is never drawn.
    data->constants().set("constants_free_pack",
                          {{"enabled", true},
                           {"rewards", Json::array({{{"coins", 50}, {"size", "s"}, {"weight", 0}},
                                                    {{"coins", 200}, {"size", "l"}, {"weight", 3}}})}});
    // Filled by the loop below from the answers. The later rows read them by reference, which is
    // why a row's message is a function that runs at its step and not a ready value.
    Json video, bonusVideo;
    auto ads = [](const char* status, const char* type, Json id) {
        Json record{{"id", 1700000000000.0}, {"daily_index", 0}, {"status", status}, {"type", type}};
        // A null id leaves the member out altogether, as in a report for a video that has not been
        // given one.
        if (!id.is_null()) record["video_id"] = id;
        return record;
    };
    // Each row depends on the ones before: an id must be given, then succeed once, then be spent
    // by one take. The bonus video's success is reported as "free_pack", but its id was started
    // for the win bonus, so it counts there and the last take is refused.
    struct Step {
        const char* what;
        const char* command;
        std::function<Json()> message;
        bool refused;
        int64_t paid;
        Json prize;
    } steps[] = {
        {"a take with no video", "free_pack/take", [] { return Json{{"coins", 200}}; }, true, 0, nullptr},
        {"a success with no id", "log/ads", [&] { return ads("success", "free_pack", nullptr); }, true, 0, nullptr},
        {"a skipped video", "log/ads", [&] { return ads("skipped", "free_pack", nullptr); }, false, 0, nullptr},
        {"the report that starts a video", "log/ads", [&] { return ads("request", "free_pack", nullptr); }, false, 0, nullptr},
        {"a success with an id never given", "log/ads", [&] { return ads("success", "free_pack", (video.is_number_unsigned() ? video.get<uint64_t>() : 0) + 5); }, true, 0, nullptr},
        {"the started video's success", "log/ads", [&] { return ads("success", "free_pack", video); }, false, 0, {{"coins", 200}, {"size", "l"}}},
        {"the same success again", "log/ads", [&] { return ads("success", "free_pack", video); }, true, 0, nullptr},
        {"a take naming a million coins", "free_pack/take", [] { return Json{{"coins", 999999}}; }, false, 200, nullptr},
        {"a second take", "free_pack/take", [] { return Json{{"coins", 200}}; }, true, 0, nullptr},
        {"a win-bonus video shown", "log/ads", [&] { return ads("shown", "win_bonus_coins", nullptr); }, false, 0, nullptr},
        {"its success", "log/ads", [&] { return ads("success", "free_pack", bonusVideo); }, false, 0, nullptr},
        {"a take after a win-bonus video", "free_pack/take", [] { return Json{{"coins", 200}}; }, true, 0, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const int64_t coins = data->profile().coins();
        const auto r = send(s.command, s.message());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->error().is_null(), !s.refused) << r->error();
        EXPECT_EQ(data->profile().coins(), coins + s.paid);
        // The prize is named by the one success that draws it. In all other rows the path leads
        // nowhere and gives null.
        EXPECT_EQ(at(r->data(), "prize"), s.prize);
        const Json id = at(r->data(), "video_id");
        // The two rows are found by their text, so a change to either description has to be made
        // here as well.
        if (std::string(s.what) == "the report that starts a video") video = id;
        if (std::string(s.what) == "a win-bonus video shown") bonusVideo = id;
    }
    ASSERT_TRUE(video.is_number_unsigned());
    ASSERT_TRUE(bonusVideo.is_number_unsigned());
    EXPECT_NE(video, bonusVideo);
    // The refused free pack take has not used up the video that belongs to the win bonus.
    EXPECT_EQ(data->freeCoins().unspentVideos("win_bonus_coins"), 1u) << "the win bonus's video counts for one claim";
}

// The draw walks the prizes down the list by weight: a uniform number in
// [0, 1) times the weights' sum lands on the prize whose share holds it.
TEST(FreePackDraw, ThePrizeFollowsTheWeights) {
    // The weights add up to 4, so the 50 coins own the share below 1/4. A draw of 0.24 gives 0.96,
    // still inside it, while 0.26 gives 1.04 and lands on the 100.
    const Json constant{{"enabled", true},
                        {"rewards", Json::array({{{"coins", 50}, {"size", "s"}, {"weight", 1}},
                                                 {{"coins", 100}, {"size", "m"}, {"weight", 3}}})}};
    struct Case {
        double uniform;
        int coins;
    } cases[] = {{0.0, 50}, {0.24, 50}, {0.26, 100}, {0.999, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uniform);
        const auto prize = LogAdsEmulatorHandler::drawPrize(constant, c.uniform);
        ASSERT_TRUE(prize);
        EXPECT_EQ(at(*prize, "coins"), c.coins);
    }
    // A setting without prizes yields no prize.
    EXPECT_FALSE(LogAdsEmulatorHandler::drawPrize(Json::object(), 0.5));
}

// The emulator pays the cards of the round it dealt, in its order: the
// reports say only that a card was opened. A forged reward is never paid.
TEST_F(EmulatorHandlers, TotemReportsArePaidFromTheDealtRound) {
    loggedIn();
    const int64_t coins = data->profile().coins();
    // Four cards in a fixed order, one of each kind of result: coins, a life, wild cards, and the
    // card that ends the round. The reports below are matched to them by position, not by the type
    // they name.
    const Json deal{{"island", 1},
                    {"level", 12},
                    {"cards", Json::array({{{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}},
                                           {{"type", "Life"}, {"reward", {{"type", "lives"}, {"count", 1}}}},
                                           {{"type", "Totem"}, {"reward", {{"type", "wild_cards"}, {"count", 2}}}},
                                           {{"type", "Death"}, {"ends_game", true}}})},
                    {"totem_random_reward_types", Json::array({{{"type", "coins"}, {"count", 300}}})}};
    data->minigame().parse(deal);
    const auto start = send("totem/start");
    ASSERT_TRUE(start);
    EXPECT_EQ(at(start->data(), "confirmed"), true);
    // The start hands out the dealt cards unchanged.
    EXPECT_EQ(at(start->data(), "cards"), at(deal, "cards"));
    const uint32_t wildCards = data->profile().wildCards();
    // Each report takes the next dealt card even when it names something else. The third one
    // claims 500 coins, but the card in that place is worth 2 wild cards. The fifth finds no card
    // left and gets an error. The paid reward comes back with a "name" member, empty where the
    // deal gave none.
    struct Case {
        const char* name;
        Json report;
        int64_t coinsAfter;
        uint32_t wildCardsAfter;
        Json paid;  // the answer's reward
        bool error;
    } cases[] = {
        {"a forged reward of 100,000 coins credits only the dealt card",
         {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 100000}, {"name", ""}}}}, coins + 25, wildCards,
         {{"type", "coins"}, {"count", 25}, {"name", ""}}, false},
        {"a report without a reward still pays the dealt life (by mail)", {{"type", "Life"}, {"reward", nullptr}},
         coins + 25, wildCards, {{"type", "lives"}, {"count", 1}, {"name", ""}}, false},
        {"a Totem card reported as coins pays its wild cards", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 500}}}},
         coins + 25, wildCards + 2, {{"type", "wild_cards"}, {"count", 2}, {"name", ""}}, false},
        {"the Death card pays nothing", {{"type", "Death"}, {"reward", {{"type", "coins"}, {"count", 9999}}}}, coins + 25,
         wildCards + 2, nullptr, false},
        {"a report past the deal is refused", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 50}}}},
         coins + 25, wildCards + 2, nullptr, true},
    };
    for (const auto& c : cases) {
        const auto r = send("totem/card_opened", c.report);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->hasError(), c.error);
        EXPECT_EQ(data->profile().coins(), c.coinsAfter);
        EXPECT_EQ(data->profile().wildCards(), c.wildCardsAfter);
        EXPECT_EQ(at(r->data(), "reward"), c.paid);
        EXPECT_TRUE(r->hasProfile());
    }
    // The life is not added to the profile directly, so the inbox is the place to look for it.
    EXPECT_EQ(data->mail().getRewards().size(), 1u) << "the Life card's one life waits in the inbox";
}

// A played-out round is followed, at the next offline login, by a round the
// emulator deals itself: same seed, same deal; the totem moves 9 levels on.
TEST_F(EmulatorHandlers, TheNextTotemRoundIsDealtFromASeededRandom) {
    auto playOut = [this](const Json& deal) {
        data->totemRound().deal(deal);
        // The call itself takes a card, so the loop needs no body; it ends when the deal is used
        // up, which makes the next round due.
        while (data->totemRound().takeNextCard()) {
        }
        EXPECT_TRUE(data->totemRound().isNextDue());
    };
    const Json deal{{"island", 1}, {"level", 12}, {"cards", Json::array({{{"type", "Death"}}})},
                    {"totem_random_reward_types", Json::array({{{"type", "coins"}, {"random_count", {{"min", 200}, {"max", 900}}}},
                                                               {{"type", "booster"}, {"name", "b"}}})}};
    playOut(deal);
    // The two results can be compared because everything that goes in is repeated: the same
    // finished round, the same user and the same number of islands.
    const Json first = data->totemRound().dealNext("u1", 13);
    data->totemRound().clear();
    playOut(deal);
    const Json again = data->totemRound().dealNext("u1", 13);
    EXPECT_EQ(first, again);
    // From 1-12, nine levels on would be 21. An island has 18 levels, so 21 - 18 = 3 on island 2.
    EXPECT_EQ(at(first, "island"), 2);
    EXPECT_EQ(at(first, "level"), 3);
    EXPECT_EQ(at(first, "totem_random_reward_types"), at(deal, "totem_random_reward_types"));
    std::map<std::string, int> kinds;
    for (const auto& card : at(first, "cards")) ++kinds[text(at(card, "type"))];
    // The dealt round has 11 cards whatever the size of the round before, which here had one.
    // Exactly one card ends the round and one is the totem.
    EXPECT_EQ(at(first, "cards").size(), 11u);
    EXPECT_EQ(kinds["Death"], 1);
    EXPECT_EQ(kinds["Totem"], 1);
    // The ending card may not be among the first two, so a round lasts at least two cards.
    EXPECT_NE(at(first, "cards", 0, "type"), "Death");
    EXPECT_NE(at(first, "cards", 1, "type"), "Death");
    for (const auto& card : at(first, "cards")) {
        if (at(card, "type") == "Totem") {
            // This pins one outcome of the seeded draw: of the two kinds on offer the coins, with
            // 200 from the range 200 to 900. A change to the seed or to the order of the draws can
            // change it.
            EXPECT_EQ(at(card, "reward"), Json({{"type", "coins"}, {"count", 200}}));
        }
    }
    // A totem past the last level stays on the last level.
    data->totemRound().deal({{"island", 13}, {"level", 17}, {"cards", Json::array()}});
    // Nine levels on from 13-17 would leave the last island, so the level stops at 18.
    EXPECT_EQ(at(data->totemRound().dealNext("u1", 13), "level"), 18);
}
