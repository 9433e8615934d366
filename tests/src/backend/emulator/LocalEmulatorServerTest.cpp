#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "core/save/SharedObjectSaveManager.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"

using namespace game;
using runtime::Json;

namespace {

// One run of the game against the local server: the local save of the
// device, the emulator on it, its handlers, and the packed content of the
// source tree (first-start document and level files).
struct GameRun {
    SharedObjectSaveManager ownSave;
    ISaveManager& save;
    ServerEmulatorData data;
    EmulatorHandlerTable table;
    LocalEmulatorServer local;

    static Json firstStart() {
        std::string error;
        auto doc = LocalEmulatorServer::loadFirstStart(
            std::filesystem::path(VELKARO_SOURCE_DIR) / LocalEmulatorServer::FIRST_START_PATH, error);
        EXPECT_TRUE(doc) << error;
        return doc ? *doc : Json();
    }
    // On the device's save, or on `on` (a save over it that watches its writes).
    explicit GameRun(ISaveManager* on = nullptr)
        : save(on ? *on : ownSave),
          data(save, {runtime::Files::storageFolder(), std::filesystem::path(VELKARO_SOURCE_DIR) / "content", {}, {}}),
          // No level server exists: a loader would be a fault.
          table(makeEmulatorHandlerTable(data, []() -> std::unique_ptr<ILevelsLoader> { throw std::logic_error("no loader"); })),
          local(data, firstStart()) {}

    // What the connection does in local mode: prepare, hand the command to the
    // local server instead of the network, answer through the handler.
    BackendResponse send(const std::string& title, const std::string& event, Json messageData = nullptr) {
        BackendMessage m(title, event, std::move(messageData));
        auto& handler = *table.at(title + "/" + event);
        handler.prepareBeforeServerSending(m);
        const BackendResponse server = handler.isConnectionRequired() ? local.answer(m) : BackendResponse();
        std::optional<BackendResponse> got;
        handler.onServerRespond(server, m, [&](const BackendResponse& r) { got = r; });
        EXPECT_TRUE(got) << title << "/" << event;
        return got ? *got : BackendResponse();
    }
    // The start-up: version, then login; the storages take the payload as the hub does.
    BackendResponse start() {
        EXPECT_EQ(send("auth", "version", {{"version", "0.1.0"}}).data()["isUpdateRequired"], false);
        BackendResponse login = send("auth", "login", {{"socialProfile", nullptr}, {"hoursOffset", 0}});
        Constants::reset();
        Constants::init(login.data()["constants"]);
        IslandsStorage::init(login.data()["islands"]);
        return login;
    }
};

class LocalServer : public ::testing::Test {
protected:
    ~LocalServer() override {
        Constants::reset();
        IslandsStorage::reset();
    }
    TempFolder tmp;
    runtime::ManualClock clock{0, 1'700'000'000'000};
    runtime::ScopedClock scopedClock{clock};
};

}  // namespace

TEST_F(LocalServer, AColdStartWithNoNetworkLogsInAndServesTheFirstLevelFromThePackedFiles) {
    GameRun run;
    const BackendResponse login = run.start();
    ASSERT_FALSE(login.hasError()) << login.error().dump();
    EXPECT_EQ(login.profile()["lives"]["count"], 5);
    EXPECT_EQ(login.profile()["coins"], 5000);
    EXPECT_EQ(login.profile()["userId"], "local");
    EXPECT_FALSE(login.data().contains("session_key"));
    ASSERT_EQ(IslandsStorage::ISLANDS().size(), 13u);
    for (const auto& island : IslandsStorage::ISLANDS()) EXPECT_EQ(island->getLevelsAmount(), 18u) << island->id();

    const BackendResponse level = run.send("game", "request_level", {{"island", 1}, {"level", 1}, {"price", 1}});
    ASSERT_FALSE(level.hasError()) << level.error().dump();
    const std::string url = level.data()["url"];
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    const auto bytes = runtime::Files::readFile(url.substr(7));
    ASSERT_TRUE(bytes) << url;
    const Json file = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    EXPECT_TRUE(file.is_object()) << "the packed level file of 1-1 reads as a level document";
}

TEST_F(LocalServer, AnExistingProfileLogsInWithWhatItHadWhenTheGameEnded) {
    {
        GameRun run;
        run.start();
        run.send("game", "request_level", {{"island", 1}, {"level", 1}});
        run.send("game", "end", {{"result", {{"win", true}, {"coins", 80}, {"score", 900}, {"stars", {true, true, false}}}}});
        run.send("game", "request_level", {{"island", 1}, {"level", 2}});
        run.send("game", "end", {{"result", {{"win", false}}}});
        // The application ends during a round of 1-3, once its play began.
        run.send("game", "request_level", {{"island", 1}, {"level", 3}});
        run.send("game", "start", 1000);
    }
    clock.advance(5 * 60'000);
    GameRun again;
    const BackendResponse login = again.start();
    ASSERT_FALSE(login.hasError());
    EXPECT_EQ(login.profile()["coins"], 5080);
    EXPECT_EQ(login.profile()["lives"]["count"], 3) << "one life lost, one for the round left running";
    EXPECT_EQ(login.profile()["lives"]["nextTime"], 15 * 60'000) << "the refill runs on from the first lost life";
    EXPECT_EQ(login.data()["progress"]["1"]["1"], Json({{"score", 900}, {"stars", 3}}));
    EXPECT_EQ(IslandsStorage::ISLANDS().size(), 13u);
    EXPECT_FALSE(again.data.game().currentLevelId());
}

TEST_F(LocalServer, TheFirstStartsGiftsWaitInTheInboxOverRestartsUntilTaken) {
    Json gifts, requests;
    {
        GameRun run;
        const BackendResponse login = run.start();
        gifts = login.data()["rewards"];
        requests = login.data()["requestsToUser"];
        ASSERT_EQ(gifts.size(), 1u) << "the first start's document gives a gift life";
        ASSERT_EQ(requests.size(), 1u);
        // The player opens the inbox and only closes it.
        EXPECT_EQ(run.send("mail", "get_inbox").data()["rewards"], gifts);
    }
    {
        GameRun again;
        const BackendResponse login = again.start();
        EXPECT_EQ(login.data()["rewards"], gifts) << "an untaken gift is still in the inbox at the next start";
        EXPECT_EQ(login.data()["requestsToUser"], requests);
        again.send("game", "request_level", {{"island", 1}, {"level", 1}});
        again.send("game", "end", {{"result", {{"win", false}}}});
        const BackendResponse taken = again.send("mail", "take_reward", {{"friendId", "2"}, {"type", "life_reward"}});
        EXPECT_EQ(taken.profile()["lives"]["count"], 5) << "the gift life makes up the lost one";
    }
    GameRun third;
    const BackendResponse login = third.start();
    EXPECT_EQ(login.data()["rewards"], Json::array()) << "a taken gift is not given twice";
    EXPECT_EQ(login.profile()["lives"]["count"], 5);
}

TEST_F(LocalServer, ATotemRoundLeftUnfinishedIsPaidAsDealtAtTheNextStartAndTheNextTotemIsDealt) {
    {
        GameRun run;
        const BackendResponse login = run.start();
        ASSERT_EQ(login.data()["totem"]["cards"].size(), 11u);
        ASSERT_EQ(run.send("totem", "start").data()["confirmed"], true);
        // Two cards turned over (25 and 50 coins), then the application ends mid-round.
        run.send("totem", "card_opened", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}});
        EXPECT_EQ(run.send("totem", "card_opened", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 50}}}})
                      .profile()["coins"],
                  5075);
    }
    GameRun again;
    const BackendResponse login = again.start();
    // The rest of the deal up to its Death card: a life, 200, 75, the Totem card's 300, 25.
    EXPECT_EQ(login.profile()["coins"], 5000 + 25 + 50 + 200 + 75 + 300 + 25);
    int totemLives = 0;
    for (const auto& reward : login.data()["rewards"]) totemLives += reward["type"] == "one_life_totem_reward";
    EXPECT_EQ(totemLives, 1) << "the Life card's life waits in the inbox";
    EXPECT_EQ(login.data()["totem"]["island"], 2) << "the next totem stands nine levels on, at 2-3";
    EXPECT_EQ(login.data()["totem"]["level"], 3);

    GameRun third;
    const BackendResponse later = third.start();
    EXPECT_EQ(later.profile()["coins"], 5675) << "a settled round is paid once";
    EXPECT_EQ(later.data()["totem"], login.data()["totem"]) << "the next deal waits for its round";
}

namespace {
// The device's save, noting what the disk holds each time a write reaches it
// (a write outside a batch, the end of the outermost batch): the player's
// coins and how many cards the totem round has turned over.
class WatchedSave final : public ISaveManager {
public:
    struct OnDisk {
        int64_t coins;
        Json round;
    };
    bool isPropertyExists(const std::string& key) const override { return save_.isPropertyExists(key); }
    std::optional<Json> read(const std::string& key) const override { return save_.read(key); }
    void write(const std::string& key, Json value) override {
        save_.write(key, std::move(value));
        if (depth_ == 0) note();
    }
    void beginBatch() override {
        ++depth_;
        save_.beginBatch();
    }
    void endBatch() override {
        save_.endBatch();
        if (--depth_ == 0) note();
    }
    std::vector<OnDisk> states;

private:
    void note() {
        states.push_back({save_.read("coins").value_or(Json(0)).get<int64_t>(), save_.read("totem_round").value_or(Json())});
    }
    SharedObjectSaveManager save_;
    int depth_ = 0;
};
}  // namespace

// The game may end at any moment of a login that pays out a left round: every
// state the disk holds on the way has paid each card it counts as turned over,
// never the turn without its reward (which the next login would never pay).
TEST_F(LocalServer, ALoginPayingOutALeftTotemRoundReachesTheDiskWithEachTurnedCardPaid) {
    {
        GameRun run;
        run.start();
        ASSERT_EQ(run.send("totem", "start").data()["confirmed"], true);
        run.send("totem", "card_opened", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}});
    }
    WatchedSave watched;
    GameRun again(&watched);
    watched.states.clear();
    again.start();
    ASSERT_FALSE(watched.states.empty());
    for (const auto& state : watched.states) {
        const Json& cards = state.round["cards"];
        if (cards.empty()) continue;  // the next deal waits: the round is paid in all
        int64_t paid = 0;
        for (std::size_t i = 0; i < state.round.value("next", std::size_t(0)) && i < cards.size(); ++i)
            if (cards[i]["reward"].is_object() && cards[i]["reward"]["type"] == "coins")
                paid += cards[i]["reward"]["count"].get<int64_t>();
        EXPECT_EQ(state.coins, 5000 + paid) << "the disk holds " << state.round["next"] << " cards turned over";
    }
    EXPECT_EQ(watched.read("coins"), Json(5000 + 25 + 50 + 200 + 75 + 300 + 25));
}

// A social login during the run finds the account's saved state only while
// one is offered; a logout answers the device's own state as a login would,
// a totem round still in play paid out as dealt, since the state it rebuilds
// from keeps no round in play.
TEST_F(LocalServer, ASocialConnectFindsTheOfferedStateAndALogoutAnswersTheDevicesStateWithARoundInPlayPaidOut) {
    GameRun run;
    run.start();
    run.send("game", "request_level", {{"island", 1}, {"level", 1}});
    run.send("game", "end", {{"result", {{"win", true}, {"coins", 80}, {"score", 900}, {"stars", {true, true, false}}}}});
    ASSERT_EQ(run.send("totem", "start").data()["confirmed"], true);
    run.send("totem", "card_opened", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}});

    const BackendResponse plain = run.send("viral", "connect", {{"socialId", "500"}});
    ASSERT_FALSE(plain.hasError());
    EXPECT_TRUE(plain.data().value("recoveryPoint", Json()).is_null()) << "no state saved under the account";
    const Json point{{"userId", "saved-account"}, {"coins", 777}, {"progress", 3}};
    LocalEmulatorServer::offerRecovery(LocalEmulatorServer::RecoveryOffer{point, Json::object(), Json::object()});
    const BackendResponse found = run.send("viral", "connect", {{"socialId", "500"}});
    LocalEmulatorServer::offerRecovery(std::nullopt);
    EXPECT_EQ(found.data()["recoveryPoint"], point);

    const BackendResponse out = run.send("viral", "disconnect", {{"hoursOffset", 0}});
    ASSERT_FALSE(out.hasError()) << out.error().dump();
    EXPECT_FALSE(out.data().contains("recoveryPoint"));
    EXPECT_EQ(out.data()["progress"]["1"]["1"], Json({{"score", 900}, {"stars", 3}}));
    // The rest of the deal up to its Death card: 50, a life, 200, 75, the Totem card's 300, 25.
    EXPECT_EQ(out.profile()["coins"], 5000 + 80 + 25 + 50 + 200 + 75 + 300 + 25);
    EXPECT_EQ(run.send("totem", "card_opened", {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 50}}}})
                  .profile()["coins"],
              out.profile()["coins"])
        << "a round paid out pays nothing twice";
}

TEST_F(LocalServer, AFirstStartDocumentThatCannotServeALoginIsAClearError) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file
        const char* says;
    } cases[] = {
        {"missing", std::nullopt, "cannot read"},
        {"not JSON", "{\"data\": ", "not JSON at byte"},
        {"not an object", "[1]", "not a JSON object"},
        {"no lives", R"({"data": {"constants": {}, "prices": {}}, "profile": {"coins": 1}})", "no lives"},
    };
    for (const auto& c : cases) {
        const auto file = tmp.path() / (std::string(c.name) + ".json");
        if (c.text) std::ofstream(file) << *c.text;
        std::string error;
        EXPECT_FALSE(LocalEmulatorServer::loadFirstStart(file, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(LocalServer, TheFriendsReportedToItFillALevelsTopWithSteadyScores) {
    GameRun run;
    run.start();
    // Before any friend is reported the top is empty.
    EXPECT_EQ(run.send("friends", "level_max_scores", {{"island", 1}, {"level", 1}}).data(), Json::array());

    const BackendResponse listed = run.send("friends", "list_update", {{"friends", {"2", "4", 6}}, {"total_count", 9}});
    EXPECT_EQ(listed.data()["friendsProgress"], Json::array()) << "no progress: the map shows no friends' marks";
    const Json top = run.send("friends", "level_max_scores", {{"island", 1}, {"level", 1}}).data();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[2]["socialId"], "6");
    for (const Json& slot : top) {
        EXPECT_GE(slot["score"].get<int>(), 500);
        EXPECT_LE(slot["score"].get<int>(), 5000);
    }
    EXPECT_EQ(run.send("friends", "level_max_scores", {{"island", 1}, {"level", 1}}).data(), top) << "the same each time";
    EXPECT_NE(run.send("friends", "level_max_scores", {{"island", 1}, {"level", 2}}).data(), top) << "another level";
}
