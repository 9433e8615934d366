/*
 * Runs the emulator's login, viral and version handlers on made-up server answers and checks three
 * things: the message that goes out, the answer that comes back and the state left in the save.
 * The helpers build a message, pass it through the handler from the table and keep it in sent
 * afterwards, so sent includes what the handler added. Level downloads go to a scripted loader
 * that succeeds or fails on demand. State carries over from one command to the next within a test,
 * so the order of the calls is part of each scenario.
 */
#include "backend/mobile/emulator/data/LevelsLoader.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

namespace {
// A loader that records what it was asked and answers as told.
struct ScriptedLoader final : ILevelsLoader {
    // Points to the fixture's loaderAsked, because the loader itself is made by the factory and
    // handed over, out of the test's reach.
    Json* asked;
    bool fail;
    ScriptedLoader(Json* asked, bool fail) : asked(asked), fail(fail) {}
    // Answers before it returns, with exactly one of the two callbacks, so a login that loads
    // levels needs no waiting here.
    void load(const Json& data, Done done, Error error) override {
        *asked = data;
        if (fail)
            error(LoadingError{"RM IO_ERROR x"});
        else
            done();
    }
    // Nothing is saved by this loader, so it has no use for the store.
    void setServerEmulatorData(ServerEmulatorData*) override {}
    void destroy() override {}
};
}  // namespace

class EmulatorLogin : public EmulatorFixture {
protected:
    EmulatorLogin() { rebuild(); }
    // The factory reads loaderFails at the moment a loader is made, so a test can change the flag
    // between two logins without building the table again.
    void rebuild() {
        table = makeEmulatorHandlerTable(*data, [this] { return std::make_unique<ScriptedLoader>(&loaderAsked, loaderFails); });
    }
    // The message is copied to sent only after the run, when the handler has filled it in. The
    // server argument is the raw answer the handler gets to work on.
    std::optional<BackendResponse> login(const Json& server, Json socialProfile = nullptr) {
        BackendMessage m("auth", "login", {{"socialProfile", socialProfile}, {"hoursOffset", -3}});
        auto r = run(*table.at("auth/login"), m, BackendResponse(server));
        sent = m;
        return r;
    }
    std::optional<BackendResponse> command(const char* name, Json messageData, const Json& server) {
        const std::string c = name;
        // "viral/connect" is split at its slash into "viral" and "connect" for the message, while
        // the whole name is the key in the table.
        BackendMessage m(c.substr(0, c.find('/')), c.substr(c.find('/') + 1), std::move(messageData));
        auto r = run(*table.at(c), m, BackendResponse(server));
        sent = m;
        return r;
    }

    EmulatorHandlerTable table;
    std::optional<BackendMessage> sent;
    Json loaderAsked;
    bool loaderFails = false;
};

TEST_F(EmulatorLogin, TheFirstLoginOfADeviceSendsNoProfileAndTakesTheServersState) {
    data->levels().setSeriesTimestamp("encrypted", 10);
    data->levels().setSeriesTimestamp("expert_encrypted", 20);
    env.appsFlyerUID = [] { return std::string("af-1"); };
    // The data object already exists, so the changed environment has to be copied into it to take
    // effect.
    data->environment() = env;
    const auto r = login(serverLoginAnswer({{"session_key", "k"}, {"bonuses", {{"streak", 1}}}, {"isUpdateAvailable", true},
                                            {"recoveryPoint", {{"userId", "old"}}}}),
                         {{"socialId", "soc-7"}});
    ASSERT_TRUE(r);
    EXPECT_FALSE(sent->data().contains("profile"));
    EXPECT_EQ(sent->data()["appsFlyerUID"], "af-1");
    // Each stored stamp goes out one higher, 10 as 11 and 20 as 21, and the check below shows that
    // the stored value is not changed by this.
    EXPECT_EQ(sent->data()["timestamp"], Json({{"encrypted", 11}, {"expert_encrypted", 21}}));
    EXPECT_EQ(data->levels().getSeriesTimestamp("encrypted"), 10);
    EXPECT_EQ(save.values["social_id"], "soc-7");

    // The keys come out sorted, and the whole list is compared, so a key too many fails as well as
    // one missing. The session_key in the server's data is not among them.
    std::vector<std::string> keys;
    for (const auto& [k, v] : r->data().items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"bonusCoins", "bonuses", "client_values", "constants", "invites", "isUpdateAvailable", "islands",
                                              "market", "prices", "progress", "recoveryPoint", "requestsFromUser",
                                              "requestsToUser", "rewards", "sale", "totem"}));
    EXPECT_EQ(r->data()["isUpdateAvailable"], true);
    EXPECT_EQ(r->data()["bonuses"], Json({{"streak", 1}}));
    EXPECT_EQ(r->profile()["coins"], 700);
    EXPECT_EQ(r->profile()["userId"], "u1");
    EXPECT_FALSE(r->hasError());
    EXPECT_EQ(data->profile().userId(), "u1");
}

TEST_F(EmulatorLogin, ALoginAfterARebuildSendsTheWholeDiffAndClosesARoundLeftRunning) {
    struct Case {
        const char* name;
        bool learning;
        bool played;  // its start was reported: the cards were dealt
        uint32_t livesSent;
    } cases[] = {{"a level left running costs a life", false, true, 2},
                 {"a tutorial level does not", true, true, 3},
                 {"nor does a level whose play never began (its file could not load)", false, false, 3}};
    for (const auto& c : cases) {
        // Sets the start for each case: 3 lives, with the next one a minute away so that none
        // falls due before the second login. This answer also replaces whatever the case before
        // left behind.
        login(serverLoginAnswer(Json::object(), {{"coins", 40}, {"lives", {{"count", 3}, {"nextLifeTS", now() + MINUTE}}}, {"userId", "u1"}}));
        data->progress().completeLevel(LevelId(1, 3), 77, {true, false, false});
        data->game().setCurrentLevel(LevelId(2, 1), c.learning);
        // Only a round whose start was reported counts as played; setting the current level is not
        // enough to cost a life.
        if (c.played) data->game().start(double(now()));
        login(serverLoginAnswer());
        // This is what the second login sent, so it holds the state from before that login's own
        // answer: 3 lives become 2 when the round is closed as lost. Coins, wild cards and
        // boosters go along although nothing changed them.
        const Json diff = sent->data()["profile"];
        EXPECT_EQ(diff["lives"]["count"], c.livesSent) << c.name;
        EXPECT_EQ(diff["coins"], 40) << c.name;
        EXPECT_EQ(diff["wildCards"], 0) << c.name;
        EXPECT_EQ(diff["boosters"], Json::object()) << c.name;
        EXPECT_EQ(diff["progress"]["1"]["3"]["score"], 77) << c.name;
        // The round is closed and the recorded progress is cleared once the answer is taken, so
        // neither is counted again at the next login.
        EXPECT_FALSE(data->game().currentLevelId()) << c.name;
        EXPECT_EQ(save.values["progress_changes"], Json::object()) << c.name;
    }
}

TEST_F(EmulatorLogin, AnAnswerThatCannotBeTakenLeavesTheStateAndIsAnError) {
    login(serverLoginAnswer());
    // Makes 705 of the server's 700, a number that no answer below contains, so a profile taken by
    // mistake would show.
    data->profile().addCoins(5);
    const auto before = save.values;
    struct Case {
        const char* name;
        Json server;
    } cases[] = {
        {"server error", {{"error", {{"message", "Session expired"}}}, {"data", serverLoginAnswer()["data"]}}},
        {"no constants", {{"data", {{"prices", Json::object()}}}, {"profile", serverLoginAnswer()["profile"]}}},
        {"no lives", {{"data", serverLoginAnswer()["data"]}, {"profile", {{"coins", 1}}}}},
    };
    for (const auto& c : cases) {
        const auto r = login(c.server);
        ASSERT_TRUE(r) << c.name;
        EXPECT_TRUE(r->hasError()) << c.name;
        EXPECT_FALSE(r->hasData()) << c.name;
        EXPECT_EQ(data->profile().coins(), 705) << c.name;
        EXPECT_EQ(save.values["constants_islands_count"], before.at("constants_islands_count")) << c.name;
    }
}

TEST_F(EmulatorLogin, LevelUpdatesDeleteUnwantedSeriesAndAFailedLoadStillAnswers) {
    std::filesystem::create_directories(tmp.path() / "storage" / "levels" / "old_series" / "1");
    // Deletion goes by the stored stamps, so the folder made above needs one to be considered at
    // all.
    data->levels().setSeriesTimestamp("old_series", 3);
    Json updated = {{"url", "https://levels.example"}, {"levels", Json::object()}};
    auto r = login(serverLoginAnswer({{"updatedLevels", updated}}));
    ASSERT_TRUE(r);
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "storage" / "levels" / "old_series"));
    EXPECT_FALSE(data->levels().getSeriesTimestampMap().contains("old_series"));
    // The loader is asked even though the update lists no levels, and the update's address becomes
    // the base for levels without a local copy.
    EXPECT_EQ(loaderAsked, updated);
    EXPECT_EQ(data->levels().getLevelUrl("encrypted", 5, 5), "https://levels.example/encrypted/5/5.json");

    loaderFails = true;
    // Cleared so that the comparison below proves a new call and does not see the one before.
    loaderAsked = nullptr;
    updated["levels"] = {{"encrypted", 40}};
    r = login(serverLoginAnswer({{"updatedLevels", updated}}));
    ASSERT_TRUE(r) << "a failed download is logged and the login answered with what is stored";
    EXPECT_FALSE(r->hasError());
    EXPECT_EQ(loaderAsked, updated);

    loaderAsked = nullptr;
    r = login(serverLoginAnswer({{"updatedLevels", {{"url", "file:///etc"}, {"levels", {{"encrypted", 1}}}}}}));
    ASSERT_TRUE(r);
    EXPECT_TRUE(loaderAsked.is_null()) << "only a web address is a level server";
}

TEST_F(EmulatorLogin, DisconnectRecoverAndConnectRebuildOrAppendAsTheirAnswersSay) {
    login(serverLoginAnswer(), {{"socialId", "soc"}});
    data->profile().addCoins(1);

    auto r = command("viral/disconnect", {{"hoursOffset", 0}}, serverLoginAnswer(Json::object(), {{"coins", 9}, {"lives", {{"count", 5}}}, {"userId", "u2"}}));
    // The state goes out before the answer replaces it: 700 coins plus the one added, while the
    // profile answered has 9.
    EXPECT_EQ(sent->data()["profile"]["coins"], 701);
    EXPECT_TRUE(sent->data().contains("timestamp"));
    EXPECT_EQ(save.values["social_id"], nullptr);
    EXPECT_FALSE(r->data().contains("bonuses"));
    EXPECT_FALSE(r->data().contains("requestsToUser"));
    EXPECT_FALSE(r->data().contains("requestsFromUser"));
    EXPECT_EQ(r->profile()["coins"], 9);

    // Here the error is a plain text inside the data. It is passed on as the response's error, and
    // the profile keeps its 9 coins.
    r = command("viral/recover", {{"accepted", true}}, {{"data", {{"error", "bad point"}}}});
    EXPECT_EQ(r->error(), "bad point");
    EXPECT_EQ(data->profile().coins(), 9);
    r = command("viral/recover", {{"accepted", true}}, serverLoginAnswer(Json::object(), {{"coins", 3}, {"lives", {{"count", 5}}}, {"userId", "u3"}}));
    EXPECT_TRUE(r->data().contains("requestsToUser"));
    EXPECT_EQ(data->profile().userId(), "u3");

    // The same answer twice, with one reward each: the rewards are appended to those already
    // there, which gives 2, while the recovery point is replaced.
    for (int i = 0; i < 2; ++i)
        r = command("viral/connect", {{"socialId", "s2"}},
                    {{"data", {{"rewards", {{{"type", "small_request"}}}}, {"recoveryPoint", {{"userId", "u"}}}}}});
    EXPECT_EQ(r->data()["rewards"].size(), 2u);
    EXPECT_EQ(r->data()["recoveryPoint"], Json({{"userId", "u"}}));
    EXPECT_EQ(save.values["social_id"], "s2");
    // A server error on connect is not passed on; the answer comes from the stored state, with
    // both rewards still in it.
    r = command("viral/connect", {{"socialId", "s2"}}, {{"error", {{"message", "down"}}}});
    EXPECT_FALSE(r->hasError());
    EXPECT_EQ(r->data()["rewards"].size(), 2u);

    // The version answer passes its data through unchanged and drops the error beside it.
    r = command("auth/version", {{"version", "1"}}, {{"data", {{"isUpdateRequired", false}}}, {"error", {{"message", "x"}}}});
    EXPECT_EQ(r->data(), Json({{"isUpdateRequired", false}}));
    EXPECT_FALSE(r->hasError());
}

// A login answer for the player the records belong to leaves the emulator's
// own dealings with that player alone, which no answer carries: the totem
// round it dealt (its cards still to pay, its count of rounds that seeds the
// next deal) and the free pack's prize drawn for a watched video. A login of
// another player empties them with the rest.
TEST_F(EmulatorLogin, ALoginOfTheSamePlayerKeepsTheTotemRoundAndTheDrawnPrize) {
    struct Case {
        const char* name;
        const char* userId;
        bool kept;
    } cases[] = {{"the same player", "u1", true}, {"another player", "u2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        login(serverLoginAnswer());
        data->totemRound().deal({{"island", 1},
                                 {"level", 12},
                                 {"cards", Json::array({{{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}},
                                                        {{"type", "Death"}, {"ends_game", true}}})}});
        data->freeCoins().setDrawnPrize({{"coins", 200}, {"size", "l"}});
        // A snapshot to compare with after the second login. The two cases differ only in the
        // userId of that login's answer, so nothing else can decide whether the round stays.
        const Json round = data->totemRound().toObject();
        login(serverLoginAnswer(Json::object(), {{"coins", 700}, {"lives", {{"count", 4}}}, {"userId", c.userId}}));
        EXPECT_EQ(data->totemRound().toObject() == round, c.kept) << data->totemRound().toObject();
        EXPECT_EQ(data->totemRound().isRunning(), c.kept) << "its unpaid cards are still paid at the next login";
        EXPECT_EQ(data->freeCoins().drawnPrize().has_value(), c.kept);
    }
}
