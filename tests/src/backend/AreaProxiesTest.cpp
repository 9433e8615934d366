// The small area proxies through the server facade, over a scripted server
// that answers on `deliver()`.
#include <gtest/gtest.h>

#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendBonusCoinsProxy.h"
#include "backend/proxies/BackendCheatProxy.h"
#include "backend/proxies/BackendExpertLevelsProxy.h"
#include "backend/proxies/BackendFreePackProxy.h"
#include "backend/proxies/BackendInGamePurchaseProxy.h"
#include "backend/proxies/BackendTotemGameProxy.h"

using namespace game;
using runtime::Json;

namespace {

// A fixed purchase; price, id, type and count come back in the expected buy_item payload further
// down, so a change here must be made there too.
class Item : public IBuyable {
public:
    Price price() const override { return Price(300); }
    std::string type() const override { return "Booster"; }
    std::string id() const override { return "MagicEye"; }
    uint32_t count() const override { return 2; }
    std::string logName() const override { return "MagicEye"; }
};

// A server already past version check and login, whose later requests wait for deliver(). The
// scripted handlers hold this object's address, so it must stay where it was built and not be
// moved.
struct LoggedIn {
    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    // What the scripted server answers to every command not scripted otherwise.
    Json answer = Json{{"data", {{"confirmed", true}, {"next", 60000}, {"amount", 1000}}}};
    LoggedIn() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The raw pointer is kept before ownership goes to the server; it does not own the
        // connection and is valid only as long as server is.
        connection = scripted.get();
        // connect() needs its version and login answers while it runs, so answering at once is
        // switched on for it and off again right after.
        connection->answerAtOnce = true;
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        // Each path is split at its slash to register the handler: "totem/start" becomes "totem"
        // and "start". A test that uses another operation has to add its path here to get an
        // answer.
        for (const char* path : {"in_game_purchases/buy_item", "bonus_coins/get_daily", "bonus_coins/get_game_bonus",
                                 "bonus_coins/get_game_bonus_amount", "expert_levels/map_and_progress", "totem/start",
                                 "totem/card_opened", "free_pack/take", "mobile_cheat/coins", "mobile_cheat/add_progress",
                                 "mobile_cheat/clear_progress"}) {
            const std::string p(path);
            // The handler reads the answer member each time it runs, not when it is registered, so
            // a test can assign f.answer between calls and change what later requests get.
            connection->on(p.substr(0, p.find('/')), p.substr(p.find('/') + 1),
                           [this](const BackendMessage&) { return BackendResponse(answer); });
        }
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        connection->answerAtOnce = false;
    }
    template <typename P>
    P& proxy() {
        // The result is dereferenced without a check, so P must be a proxy the server really has.
        return *server->getProxyByClass<P>();
    }
    // Counts every message recorded for the path, answered or still waiting, so the number only
    // grows: one request answered and another sent gives 2.
    std::size_t sent(const std::string& path) const {
        const auto at = path.find('/');
        return connection->sentWith(path.substr(0, at), path.substr(at + 1)).size();
    }
};

}  // namespace

// Each guarded operation: a second call while the first waits sends nothing
// and its callback never runs; after the answer the operation is open again.
TEST(AreaProxies, AGuardedOperationTakesOneCallAtATime) {
    // The counter is a parameter of the call, so the same operation can be made several times with
    // each callback counting into its own variable.
    struct Case {
        const char* path;
        std::function<void(LoggedIn&, int& heard)> call;
    } cases[] = {
        {"in_game_purchases/buy_item",
         [](LoggedIn& f, int& heard) { f.proxy<BackendInGamePurchaseProxy>().buyItem(Item(), [&heard](bool, const Json&) { ++heard; }); }},
        {"bonus_coins/get_daily",
         [](LoggedIn& f, int& heard) { f.proxy<BackendBonusCoinsProxy>().claimDailyBonus(3000, [&heard](const Json&) { ++heard; }); }},
        {"bonus_coins/get_game_bonus_amount",
         [](LoggedIn& f, int& heard) { f.proxy<BackendBonusCoinsProxy>().fetchGameBonusAmount([&heard](const Json&) { ++heard; }); }},
        {"bonus_coins/get_game_bonus",
         [](LoggedIn& f, int& heard) {
             f.proxy<BackendBonusCoinsProxy>().claimGameBonus(1000, [&heard](const Json&, uint64_t, uint64_t) { ++heard; });
         }},
        {"expert_levels/map_and_progress",
         [](LoggedIn& f, int& heard) { f.proxy<BackendExpertLevelsProxy>().requestMapAndProgress([&heard](const Json&, const Json&) { ++heard; }); }},
        {"totem/start",
         [](LoggedIn& f, int& heard) { f.proxy<BackendTotemGameProxy>().requestTotemGameStart([&heard](const Json&, const Json&) { ++heard; }); }},
    };
    for (const auto& c : cases) {
        // A new login for each case keeps the sent counts and any waiting request of one operation
        // out of the next.
        LoggedIn f;
        int first = 0, second = 0, third = 0;
        c.call(f, first);
        // Made before any deliver(), so the first call is still waiting. The count of 1 shows that
        // this one sent nothing, and second staying 0 after the answer shows that its callback was
        // dropped rather than queued.
        c.call(f, second);
        EXPECT_EQ(f.sent(c.path), 1u) << c.path;
        f.connection->deliver();
        EXPECT_EQ(first, 1) << c.path;
        EXPECT_EQ(second, 0) << c.path;
        c.call(f, third);
        f.connection->deliver();
        // Two messages in all: the first call and the third. The third getting through shows that
        // the answer, not the mere passing of a call, opened the operation again.
        EXPECT_EQ(f.sent(c.path), 2u) << c.path;
        EXPECT_EQ(third, 1) << c.path;
    }
    // Without a callback nothing stays open.
    LoggedIn f;
    // Both calls are made with no deliver() between them; a guard held by the first would leave
    // the count at 1 instead of 2.
    f.proxy<BackendBonusCoinsProxy>().fetchGameBonusAmount(nullptr);
    f.proxy<BackendBonusCoinsProxy>().fetchGameBonusAmount(nullptr);
    EXPECT_EQ(f.sent("bonus_coins/get_game_bonus_amount"), 2u);
}

TEST(AreaProxies, EachOperationSendsItsPayload) {
    LoggedIn f;
    // The data is compared whole, so an extra or missing field fails too. Payloads differ in
    // shape: the bonus claims send a bare number, clear_progress an empty object and totem/start a
    // null, and those last two are not equal as Json.
    struct Case {
        const char* path;
        std::function<void()> call;
        Json data;
    } cases[] = {
        {"in_game_purchases/buy_item", [&] { f.proxy<BackendInGamePurchaseProxy>().buyItem(Item(), nullptr); },
         {{"price", 300}, {"id", "MagicEye"}, {"type", "Booster"}, {"count", 2}}},
        {"bonus_coins/get_daily", [&] { f.proxy<BackendBonusCoinsProxy>().claimDailyBonus(3000, nullptr); }, 3000},
        {"bonus_coins/get_game_bonus", [&] { f.proxy<BackendBonusCoinsProxy>().claimGameBonus(1000, nullptr); }, 1000},
        {"free_pack/take", [&] { f.proxy<BackendFreePackProxy>().onRewardTook(50); }, {{"coins", 50}}},
        {"mobile_cheat/coins", [&] { f.proxy<BackendCheatProxy>().addCoins(1000000); }, {{"coins", 1000000}}},
        {"mobile_cheat/add_progress", [&] { f.proxy<BackendCheatProxy>().addProgress(18); }, {{"count", 18}}},
        {"mobile_cheat/clear_progress", [&] { f.proxy<BackendCheatProxy>().clearProgress(); }, Json::object()},
        {"totem/start", [&] { f.proxy<BackendTotemGameProxy>().requestTotemGameStart(nullptr); }, nullptr},
        {"totem/card_opened", [&] { f.proxy<BackendTotemGameProxy>().sendCardOpened({{"type", "coins"}, {"reward", nullptr}}, nullptr); },
         {{"type", "coins"}, {"reward", nullptr}}},
    };
    for (const auto& c : cases) {
        c.call();
        // The cases share one login, so the message of the current case is the last one recorded;
        // back() may not be called on an empty list, hence ASSERT and not EXPECT.
        ASSERT_FALSE(f.connection->sent().empty()) << c.path;
        EXPECT_EQ(f.connection->sent().back().path(), c.path);
        EXPECT_EQ(f.connection->sent().back().data(), c.data) << c.path;
        // Answers the request before the next case starts, so that nothing is left waiting between
        // cases.
        f.connection->deliver();
    }
}

TEST(AreaProxies, AnswersBecomeTheValuesTheCallersRead) {
    LoggedIn f;
    f.answer = Json::object();  // no data, no error
    // These optionals start empty, and an empty optional equals no value. A callback that never
    // ran therefore fails the comparison, even for confirmed, where the expected false would
    // otherwise look the same as an untouched bool.
    std::optional<std::tuple<Json, uint64_t, uint64_t>> bonus;
    f.proxy<BackendBonusCoinsProxy>().claimGameBonus(1000, [&](const Json& e, uint64_t next, uint64_t amount) {
        bonus = std::make_tuple(e, next, amount);
    });
    std::optional<std::pair<Json, Json>> experts;
    f.proxy<BackendExpertLevelsProxy>().requestMapAndProgress([&](const Json& map, const Json& progress) { experts = {map, progress}; });
    std::optional<bool> confirmed;
    f.proxy<BackendInGamePurchaseProxy>().buyItem(Item(), [&](bool ok, const Json&) { confirmed = ok; });
    // One deliver() answers all three waiting requests, since they belong to different proxies and
    // none holds back another.
    f.connection->deliver();
    EXPECT_EQ(bonus, std::make_tuple(Json(), uint64_t(0), uint64_t(0)));
    EXPECT_EQ(experts, std::make_pair(Json(), Json()));
    EXPECT_EQ(confirmed, false) << "no data: not confirmed";

    f.answer = {{"data", {{"wasLevelChanged", true}, {"currentLevel", {{"island", 2}, {"level", 4}}}}}};
    std::vector<std::string> heard;
    // Both calls go out before any answer. The index is captured by value, so each entry names its
    // own call: with island 2 and level 4 in the answer, the first one gives "0 changed 2-4".
    for (int i = 0; i < 2; ++i)
        f.proxy<BackendCheatProxy>().addProgress(1, [&heard, i](bool changed, std::optional<LevelId> level) {
            heard.push_back(std::to_string(i) + (changed ? " changed " : " same ") +
                            (level ? std::to_string(level->island()) + "-" + std::to_string(level->level()) : "none"));
        });
    f.connection->deliver();
    EXPECT_EQ(heard, (std::vector<std::string>{"0 changed 2-4", "1 changed 2-4"})) << "no guard: each call its answer";
}

// Three card reports in one frame: one in flight, each next one after the
// answer before it, callbacks in call order; an answer the facade keeps from
// the proxy releases the next report too.
TEST(AreaProxies, TotemCardReportsGoOneAtATimeInCallOrder) {
    LoggedIn f;
    auto& totem = f.proxy<BackendTotemGameProxy>();
    std::vector<int> heard;
    // All three calls are made before any answer, so report 1 is sent and reports 2 and 3 wait in
    // the proxy, unlike the guarded operations, which drop a second call.
    for (int n = 1; n <= 3; ++n) totem.sendCardOpened({{"type", "coins"}, {"n", n}}, [&heard, n](const BackendResponse&) { heard.push_back(n); });
    EXPECT_EQ(f.sent("totem/card_opened"), 1u);
    EXPECT_EQ(totem.queuedCards(), 2u);
    // The answer to report 1 makes the proxy send report 2, which itself waits for the next
    // deliver(). Three reports therefore take three deliveries.
    f.connection->deliver();
    EXPECT_EQ(f.sent("totem/card_opened"), 2u);
    f.connection->deliver();
    f.connection->deliver();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(totem.isBusySender());

    // Report 4 goes out at once because the queue is empty, and it takes this error as its answer.
    // The assignment must come before the call.
    f.answer = {{"error", {{"message", "Invalid session key"}}}};
    totem.sendCardOpened({{"n", 4}}, [&heard](const BackendResponse&) { heard.push_back(4); });
    // Changed only after report 4 was sent, so it applies to report 5, which is still queued and
    // gets its answer when it goes out.
    f.answer = Json::object();
    totem.sendCardOpened({{"n", 5}}, [&heard](const BackendResponse&) { heard.push_back(5); });
    // The first delivery brings the error for report 4 and releases report 5; the second answers
    // report 5. Were the queue stuck, 5 would be missing from the list below.
    f.connection->deliver();
    f.connection->deliver();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 5})) << "the kept answer reaches no callback, and the queue moves on";
}
