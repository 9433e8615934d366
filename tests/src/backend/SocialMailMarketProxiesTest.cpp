// The friends, mail, viral and market proxies through the server facade, over
// a scripted server that answers on `deliver()`.
#include <gtest/gtest.h>

#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "backend/proxies/BackendMailProxy.h"
#include "backend/proxies/BackendMarketProxy.h"
#include "backend/proxies/BackendViralProxy.h"
#include "player/Player.h"

using namespace game;
using runtime::Json;

namespace {

// A facade that is already connected and logged in. During construction the scripted connection
// answers at once, so the version check and the login can finish inside connect; afterwards each
// request waits for deliver(). The scripted answers and the dialog hook capture this, so the
// object has to stay where it was built.
struct LoggedIn {
    // Not owned: the server takes the connection over, and this pointer, fetched before the move,
    // is valid as long as the server lives.
    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    // The answer of each command by its path; an empty answer when none is set.
    std::map<std::string, Json> answers;
    std::vector<std::string> reloads;
    LoggedIn() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        connection = scripted.get();
        connection->answerAtOnce = true;
        // The version answer asks for no update, so that connecting can go on to the login.
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        for (const char* path :
             {"viral/connect", "viral/disconnect", "viral/recover", "mail/send_coins", "mail/send_life", "mail/ask_coins",
              "mail/ask_life", "mail/confirm_coins", "mail/confirm_life", "mail/take_reward", "mail/get_inbox",
              "mail/confirm_all_requests", "mail/take_all_rewards", "friends/list_update", "friends/level_max_scores",
              "friends/invite", "market/get_products", "market/product_by_code", "market/wild_card", "market/check",
              "market/activate_sale"}) {
            // Splits at the first slash into the two parts the connection matches on:
            // "mail/send_coins" becomes "mail" and "send_coins".
            const std::string p(path);
            connection->on(p.substr(0, p.find('/')), p.substr(p.find('/') + 1), [this, p](const BackendMessage& m) {
                // The answer is looked up when it is produced, not when it is registered, so a
                // test can change it between deliveries. The count check keeps the lookup from
                // adding an entry to the map.
                BackendResponse r(answers.count(p) ? answers[p] : Json::object());
                // The answer carries the message it belongs to, so the receiving side can tell
                // which request was answered.
                r.setRequest(m);
                return r;
            });
        }
        BackendServer::Hooks hooks;
        hooks.showReloadDialog = [this](const std::string& text) { reloads.push_back(text); };
        server = std::make_unique<BackendServer>(std::move(scripted), hooks);
        server->connect(nullptr, "host", nullptr);
        // Has to come after connect: switched off earlier, the version check and the login would
        // be left waiting for a deliver().
        connection->answerAtOnce = false;
    }
    BackendMailProxy& mail() { return *server->getProxyByClass<BackendMailProxy>(); }
    BackendFriendsProxy& friends() { return *server->getProxyByClass<BackendFriendsProxy>(); }
    BackendMarketProxy& market() { return *server->getProxyByClass<BackendMarketProxy>(); }
    BackendViralProxy& viral() { return *server->getProxyByClass<BackendViralProxy>(); }
    // Counts all messages with this path since the facade was built, not since the last check, so
    // the expected numbers in a test are running totals.
    std::size_t sent(const std::string& path) const {
        const auto at = path.find('/');
        return connection->sentWith(path.substr(0, at), path.substr(at + 1)).size();
    }
    // Needs at least one message to have been sent, because it takes the back of the list
    // unchecked.
    const BackendMessage& last() const { return connection->sent().back(); }
};

// The price text and the pack are the same whatever the price, so tests tell products apart by
// code and amount.
Json product(const char* code, double price) {
    return {{"code", code}, {"id", code}, {"price", {{"value", price}, {"currency", "EUR"}, {"price_locale", "0,99 €"}}},
            {"pack", {{"coins", 5000}}}};
}

Player socialPlayer(Json user) {
    Player player;
    player.updateSocialData(user);
    return player;
}

}  // namespace

TEST(SocialMailMarketProxies, TheFacadeRegistersEveryAreaInItsFixedOrder) {
    LoggedIn f;
    std::vector<std::string> titles;
    for (const auto& proxy : f.server->proxies()) titles.push_back(proxy->eventTitle().value_or("?"));
    // Comparing the whole list catches a missing, an added and a moved proxy alike. A proxy
    // without an event title would show up as "?".
    EXPECT_EQ(titles, (std::vector<std::string>{"auth", "game", "totem", "in_game_purchases", "bonus_coins", "friends",
                                                "market", "mail", "expert_levels", "log", "client_values", "profile",
                                                "mobile_cheat", "viral", "free_pack"}));
}

TEST(SocialMailMarketProxies, EachOperationSendsItsPayload) {
    LoggedIn f;
    // This player has no social record, which selects the connect payload made of the parameters
    // alone.
    const Player anonymous;
    const Player ann = socialPlayer({{"uid", "42"}, {"first_name", "Ann"}, {"gender", "female"}, {"age", 30}});
    // The members are user id, coins and progress, in that order, as the payload check of
    // viral/recover spells out.
    const ProgressRecoveryPoint point{"u7", 1200, 19};
    const std::vector<std::string> ids{"7", "9"};
    // Each row pairs a call with a check of the data it sent. The calls capture the locals above
    // by reference and run inside this test.
    struct Case {
        const char* path;
        std::function<void()> call;
        std::function<void(const Json&)> check;
    } cases[] = {
        {"mail/send_coins", [&] { f.mail().sendCoins(ids); }, [](const Json& d) { EXPECT_EQ(d, Json({{"friendIds", {"7", "9"}}})); }},
        {"mail/send_life", [&] { f.mail().sendLife(ids); }, [](const Json& d) { EXPECT_EQ(d, Json({{"friendIds", {"7", "9"}}})); }},
        {"mail/ask_coins", [&] { f.mail().askCoins(ids); }, [](const Json& d) { EXPECT_EQ(d, Json({{"friendIds", {"7", "9"}}})); }},
        {"mail/ask_life", [&] { f.mail().askLife(ids); }, [](const Json& d) { EXPECT_EQ(d, Json({{"friendIds", {"7", "9"}}})); }},
        {"mail/confirm_coins", [&] { f.mail().confirmCoins("7"); }, [](const Json& d) { EXPECT_EQ(d, Json({{"friendId", "7"}})); }},
        {"mail/confirm_life", [&] { f.mail().confirmLife("9"); }, [](const Json& d) { EXPECT_EQ(d, Json({{"friendId", "9"}})); }},
        {"mail/take_reward", [&] { f.mail().takeReward("7", "coins"); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"friendId", "7"}, {"type", "coins"}})); }},
        {"mail/get_inbox", [&] { f.mail().getInbox(); }, [](const Json& d) { EXPECT_EQ(d, Json::object()); }},
        {"mail/confirm_all_requests", [&] { f.mail().confirmAllRequests(); }, [](const Json& d) { EXPECT_EQ(d, Json::object()); }},
        {"mail/take_all_rewards", [&] { f.mail().takeAllRewards(); }, [](const Json& d) { EXPECT_EQ(d, Json::object()); }},
        // Records without a uid are not reported; the count is the caller's.
        {"friends/list_update",
         [&] { f.friends().updateFriendsList({{{"uid", "7"}}, {{"name", "x"}}, {{"uid", 9}}}, 120, nullptr); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"friends", Json::array({"7", 9})}, {"total_count", 120}})); }},
        {"friends/level_max_scores", [&] { f.friends().requestLevelTop(LevelId(2, 5), nullptr); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"island", 2}, {"level", 5}})) << "a main level has no expert key"; }},
        {"friends/level_max_scores", [&] { f.friends().requestLevelTop(LevelId(1, 3, true), nullptr); },
         [](const Json& d) { EXPECT_EQ(d["expert"], true); }},
        {"friends/invite", [&] { f.friends().sendInvitedFriends(ids); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"friendsIds", {"7", "9"}}})) << "spelt friendsIds"; }},
        // Login parameters sit beside the social record; one named like a member replaces it.
        {"viral/connect", [&] { f.viral().socialConnect(ann, {{"version", "1.2"}, {"campId", "c"}, {"city", "Oslo"}}, nullptr); },
         [](const Json& d) {
             EXPECT_EQ(d["socialId"], "42");
             EXPECT_EQ(d["firstName"], "Ann");
             EXPECT_EQ(d["version"], "1.2");
             EXPECT_EQ(d["campId"], "c");
             EXPECT_EQ(d["city"], "Oslo");
         }},
        {"viral/connect", [&] { f.viral().socialConnect(anonymous, {{"version", "1.2"}}, nullptr); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"version", "1.2"}})) << "no social id: the parameters alone"; }},
        {"viral/disconnect", [&] { f.viral().logout(nullptr); },
         [](const Json& d) {
             // The offset is checked for its type alone, since its value may depend on the
             // machine; the size check makes sure that nothing else is sent.
             EXPECT_EQ(d.size(), 1u);
             EXPECT_TRUE(d["hoursOffset"].is_number());
         }},
        {"viral/recover", [&] { f.viral().recoverProgress(point, nullptr); },
         [](const Json& d) {
             // Accepting sends the point along with the flag, while declining, in the next row,
             // sends the flag alone.
             EXPECT_EQ(d, Json({{"recoveryPoint", {{"userId", "u7"}, {"coins", 1200}, {"progress", 19}}}, {"accepted", true}}));
         }},
        {"viral/recover", [&] { f.viral().declineRecovery(); }, [](const Json& d) { EXPECT_EQ(d, Json({{"accepted", false}})); }},
        {"market/get_products", [&] { f.market().requestProducts({"a", "b"}, nullptr); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"ids", {"a", "b"}}})); }},
        {"market/product_by_code", [&] { f.market().requestProductByCode("coins_5000", nullptr); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"code", "coins_5000"}})); }},
        {"market/wild_card", [&] { f.market().requestWildCardProduct(nullptr); }, [](const Json& d) { EXPECT_TRUE(d.is_null()); }},
        {"market/activate_sale", [&] { f.market().requestActivateSale("FlashSale", nullptr); },
         [](const Json& d) { EXPECT_EQ(d, Json({{"type", "FlashSale"}})); }},
        {"market/check",
         [&] {
             std::string error;
             // The product is read through the same parser as a server record. If that failed, the
             // assertion would leave just this lambda, and the count check in the loop would then
             // report that no message was sent.
             auto p = Product::fromRecord(product("coins_5000", 0.99), error);
             ASSERT_TRUE(p) << error;
             f.market().requestPurchaseMadeCheck({{"receipt", "R-1"}, {"other", 1}}, *p, 5, nullptr);
         },
         [](const Json& d) {
             // The nested price is flattened into three members. Of the transaction the receipt is
             // passed on and "other" is dropped, and the argument 5 does not appear in the
             // payload.
             EXPECT_EQ(d, Json({{"productId", "coins_5000"}, {"code", "coins_5000"}, {"price", 0.99}, {"priceLocale", "0,99 €"},
                                {"currency", "EUR"}, {"receipt", "R-1"}}));
         }},
    };
    for (const auto& c : cases) {
        const std::size_t before = f.connection->sent().size();
        c.call();
        // Stops the test here on a mismatch, because last() would otherwise return the message of
        // an earlier row and the check would judge the wrong payload.
        ASSERT_EQ(f.connection->sent().size(), before + 1) << c.path;
        EXPECT_EQ(f.last().path(), c.path);
        c.check(f.last().data());
        // Delivers the answer before the next row, so no request is still waiting when an
        // operation that shares its guard is called.
        f.connection->deliver();
    }
}

TEST(SocialMailMarketProxies, ThePlayersSocialRecordFillsItsGapsAndIsNullWithoutASocialId) {
    // Null is the sign that there is no social id; the connect request then leaves the record out.
    EXPECT_TRUE(BackendViralProxy::getPlayerSocialData(Player()).is_null());
    // The rows show the defaults: "female" is shortened to "f", an empty or missing gender becomes
    // "m", and a missing city becomes "" instead of null.
    struct Case {
        Json user;
        const char* gender;
        const char* city;
    } cases[] = {
        {{{"uid", "1"}, {"gender", "female"}, {"city", "Oslo"}}, "f", "Oslo"},
        {{{"uid", "1"}, {"gender", ""}, {"city", ""}}, "m", ""},
        {{{"uid", "1"}}, "m", ""},
    };
    for (const auto& c : cases) {
        const Json record = BackendViralProxy::getPlayerSocialData(socialPlayer(c.user));
        EXPECT_EQ(record["gender"], c.gender) << c.user.dump();
        EXPECT_EQ(record["city"], c.city) << c.user.dump();
        EXPECT_EQ(record["country"], "") << c.user.dump();
        EXPECT_EQ(record["socialId"], "1");
    }
    // Here the uid is a number, and the record must still carry it as the text "77".
    const Json full = BackendViralProxy::getPlayerSocialData(
        socialPlayer({{"uid", 77}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"age", 30}, {"photo", "p.png"}}));
    std::vector<std::string> keys;
    for (const auto& [key, value] : full.items()) keys.push_back(key);
    // Sorted so that the comparison does not depend on the order in which the object lists its
    // members.
    std::sort(keys.begin(), keys.end());
    // All twelve members are expected although the user gave five, so a gap is filled and not left
    // out.
    EXPECT_EQ(keys, (std::vector<std::string>{"age", "city", "country", "currency", "email", "firstName", "gender",
                                              "hoursOffset", "lastName", "locale", "photoURL", "socialId"}));
    EXPECT_EQ(full["socialId"], "77");
    EXPECT_EQ(full["age"], 30);
    EXPECT_EQ(full["photoURL"], "p.png");
}

// Each guarded operation: a second call while the first waits sends nothing
// and no handler of it runs; after the answer the operation is open again.
TEST(SocialMailMarketProxies, AGuardedOperationTakesOneCallAtATime) {
    // The handler counts into the variable passed in, so each call of the same operation can be
    // followed on its own.
    struct Case {
        const char* name;
        const char* path;
        std::function<void(LoggedIn&, int& heard)> call;
    } cases[] = {
        {"confirmCoins", "mail/confirm_coins", [](LoggedIn& f, int& heard) { f.mail().confirmCoins("1", [&heard] { ++heard; }); }},
        {"confirmLife", "mail/confirm_life", [](LoggedIn& f, int& heard) { f.mail().confirmLife("1", [&heard] { ++heard; }); }},
        {"takeReward", "mail/take_reward", [](LoggedIn& f, int& heard) { f.mail().takeReward("1", "coins", [&heard] { ++heard; }); }},
        {"getInbox", "mail/get_inbox", [](LoggedIn& f, int& heard) { f.mail().getInbox([&heard](const Json&) { ++heard; }); }},
        {"confirmAllRequests", "mail/confirm_all_requests",
         [](LoggedIn& f, int& heard) { f.mail().confirmAllRequests([&heard](const Json&) { ++heard; }); }},
        {"takeAllRewards", "mail/take_all_rewards",
         [](LoggedIn& f, int& heard) { f.mail().takeAllRewards([&heard](const Json&) { ++heard; }); }},
        {"updateFriendsList", "friends/list_update",
         [](LoggedIn& f, int& heard) { f.friends().updateFriendsList({}, 0, [&heard](const Json&) { ++heard; }); }},
        {"requestLevelTop", "friends/level_max_scores",
         [](LoggedIn& f, int& heard) { f.friends().requestLevelTop(LevelId(1, 4), [&heard](const Json&) { ++heard; }); }},
    };
    for (const auto& c : cases) {
        // A new facade for each row, so the running totals start at zero and no guard is left over
        // from the row before.
        LoggedIn f;
        int first = 0, second = 0, third = 0;
        // The first call is sent and closes the operation, the second is dropped. After deliver
        // the first handler has run once and the second not at all, not even late.
        c.call(f, first);
        c.call(f, second);
        EXPECT_EQ(f.sent(c.path), 1u) << c.name;
        f.connection->deliver();
        EXPECT_EQ(first, 1) << c.name;
        EXPECT_EQ(second, 0) << c.name;
        c.call(f, third);
        f.connection->deliver();
        EXPECT_EQ(f.sent(c.path), 2u) << c.name;
        EXPECT_EQ(third, 1) << c.name;

        // An answer the facade keeps from the proxy (a known server error) reopens it.
        f.answers[c.path] = {{"error", {{"message", "Invalid session key"}}}};
        int kept = 0, after = 0;
        c.call(f, kept);
        f.connection->deliver();
        // The facade holds this answer back, so the handler stays silent. If the guard were
        // released by the handler alone, the operation would stay closed from here on.
        EXPECT_EQ(kept, 0) << c.name;
        f.answers.erase(c.path);
        c.call(f, after);
        f.connection->deliver();
        // The four are the first, third, kept and after calls; the second never went out.
        EXPECT_EQ(f.sent(c.path), 4u) << c.name;
        EXPECT_EQ(after, 1) << c.name;
    }
}

TEST(SocialMailMarketProxies, SharedGuardsNullHandlersAndCallsFromInsideAHandler) {
    LoggedIn f;
    // The handlers add 1, 10 and 100, so the sum tells which of them ran. A result of 1 means that
    // the refused call ran neither its success nor its fail handler.
    int heard = 0;
    // Confirming coins and a life are one operation.
    f.mail().confirmCoins("1", [&] { ++heard; });
    f.mail().confirmLife("2", [&] { heard += 10; }, [&] { heard += 100; });
    EXPECT_EQ(f.sent("mail/confirm_life"), 0u);
    f.connection->deliver();
    EXPECT_EQ(heard, 1);
    // One level's top list waits: another level's is refused.
    int top = 0;
    f.friends().requestLevelTop(LevelId(1, 4), [&](const Json&) { ++top; });
    // Adds 10 where the first handler adds 1, so the final 1 proves that the refused request did
    // not receive the answer for the other level.
    f.friends().requestLevelTop(LevelId(1, 5), [&](const Json&) { top += 10; });
    EXPECT_EQ(f.sent("friends/level_max_scores"), 1u);
    f.connection->deliver();
    EXPECT_EQ(top, 1);
    // Without a success handler nothing is kept open.
    f.mail().getInbox(nullptr);
    // Both calls go out although the first is still waiting, because a call without a handler does
    // not close the operation.
    f.mail().getInbox(nullptr);
    EXPECT_EQ(f.sent("mail/get_inbox"), 2u);
    f.connection->deliver();

    // A mail handler may call its operation again (it is open by then); a
    // friends callback may not (it opens after the callback).
    f.mail().getInbox([&](const Json&) { f.mail().getInbox([](const Json&) {}); });
    // The inner call is made while the outer callback is still running, so the guard is still
    // closed and the call is dropped.
    f.friends().updateFriendsList({}, 0, [&](const Json&) { f.friends().updateFriendsList({}, 0, [](const Json&) {}); });
    f.connection->deliver();
    // Two calls with null, the outer one and the one made inside its handler add up to four. For
    // the friends list the outer call alone was sent.
    EXPECT_EQ(f.sent("mail/get_inbox"), 4u);
    EXPECT_EQ(f.sent("friends/list_update"), 1u);
}

TEST(SocialMailMarketProxies, AnswersBecomeTheValuesTheCallersRead) {
    LoggedIn f;
    std::vector<std::string> heard;
    // Makes a handler that writes down a fixed text. The text is copied into it, since the
    // argument is gone by the time the answer arrives.
    auto note = [&heard](std::string what) { return [&heard, what] { heard.push_back(what); }; };

    // Errors go to the fail handlers; the inbox gets its data even then.
    for (const char* p : {"mail/confirm_coins", "mail/take_reward", "mail/get_inbox", "mail/confirm_all_requests", "mail/take_all_rewards"})
        f.answers[p] = {{"data", {{"requestsFrom", {1}}}}, {"error", {{"message", "No such reward"}}}};
    f.mail().confirmCoins("1", note("confirm ok"), note("confirm failed"));
    f.mail().takeReward("1", "coins", note("reward ok"), note("reward failed"));
    // The inbox has no fail handler; it receives the data even though the same answer carries an
    // error.
    f.mail().getInbox([&](const Json& d) { heard.push_back("inbox " + d.dump()); });
    f.mail().confirmAllRequests([&](const Json&) { heard.push_back("all ok"); }, note("all failed"));
    f.mail().takeAllRewards([&](const Json&) { heard.push_back("rewards ok"); }, note("rewards failed"));
    f.connection->deliver();
    // The order matters too: the answers are expected to arrive in the order in which the requests
    // were sent.
    EXPECT_EQ(heard, (std::vector<std::string>{"confirm failed", "reward failed", R"(inbox {"requestsFrom":[1]})",
                                               "all failed", "rewards failed"}));

    // No data and no error: the success handlers with null; lists picked from the data.
    heard.clear();
    // With no entry set, the fixture answers with an empty object, which has neither data nor an
    // error and counts as a success here.
    f.answers.clear();
    f.answers["mail/take_all_rewards"] = {{"data", {{"rewards", {{{"from_user", "7"}}}}}}};
    f.mail().confirmAllRequests([&](const Json& d) { heard.push_back("requests " + d.dump()); });
    // Receives the list under "rewards", not the data object around it.
    f.mail().takeAllRewards([&](const Json& d) { heard.push_back("rewards " + d.dump()); });
    f.connection->deliver();
    EXPECT_EQ(heard, (std::vector<std::string>{"requests null", R"(rewards [{"from_user":"7"}])"}));

    // Friends: the progress list, or an empty one; a top list only when it is a list.
    std::vector<Json> lists;
    // A wrong type must not reach the caller: a progress value that is no list becomes an empty
    // list, and a top list that is no list becomes null.
    f.answers["friends/list_update"] = {{"data", {{"friendsProgress", "not a list"}}}};
    f.friends().updateFriendsList({}, 0, [&](const Json& l) { lists.push_back(l); });
    f.answers["friends/level_max_scores"] = {{"data", {{"socialId", "1"}}}};
    f.friends().requestLevelTop(LevelId(1, 1), [&](const Json& l) { lists.push_back(l); });
    f.connection->deliver();
    f.answers["friends/list_update"] = {{"data", {{"friendsProgress", {{{"uid", "7"}, {"island", 2}}}}}}};
    f.friends().updateFriendsList({}, 0, [&](const Json& l) { lists.push_back(l); });
    f.answers["friends/level_max_scores"] = {{"data", {{{"socialId", "1"}, {"score", 900}}}}};
    f.friends().requestLevelTop(LevelId(1, 1), [&](const Json& l) { lists.push_back(l); });
    f.connection->deliver();
    // The first two entries come from the malformed answers, the last two from the good ones,
    // which pass through unchanged.
    EXPECT_EQ(lists, (std::vector<Json>{Json::array(), nullptr, Json::parse(R"([{"uid":"7","island":2}])"),
                                        Json::parse(R"([{"socialId":"1","score":900}])")}));

    // Viral: the connect answer's recovery point, read and taken out of the data.
    std::vector<std::string> viral;
    // Writes the data and the recovery point as one text, so a point left behind in the data would
    // show in the comparison.
    auto connected = [&](const Json& d, const std::optional<ProgressRecoveryPoint>& p) {
        viral.push_back(d.dump() + (p ? " point " + p->userId + "/" + std::to_string(p->coins) + "/" + std::to_string(p->progress) : " no point"));
    };
    const Player me = socialPlayer({{"uid", "1"}});
    f.answers["viral/connect"] = {{"data", {{"ok", 1}, {"recoveryPoint", {{"userId", "u2"}, {"coins", 300}, {"progress", 20}}}}}};
    // This connect goes through the facade and the later ones straight to the proxy; both must
    // hand the answer over in the same way.
    f.server->socialConnect(me, Json::object(), connected);
    f.connection->deliver();
    // Negative coins make the point invalid. It is then reported as absent, but it is still taken
    // out of the data, which leaves {"ok":1}.
    f.answers["viral/connect"] = {{"data", {{"ok", 1}, {"recoveryPoint", {{"userId", "u2"}, {"coins", -5}, {"progress", 20}}}}}};
    f.viral().socialConnect(me, Json::object(), connected);
    f.connection->deliver();
    f.answers["viral/connect"] = Json::object();
    f.viral().socialConnect(me, Json::object(), connected);
    f.connection->deliver();
    EXPECT_EQ(viral, (std::vector<std::string>{R"({"ok":1} point u2/300/20)", R"({"ok":1} no point)", "null no point"}));

    std::vector<std::string> recovered;
    // Recovery succeeds when there is data and no error. The empty third answer is a failure here,
    // unlike for the mail operations, where no data and no error count as success.
    for (const Json& answer : {Json{{"data", {{"coins", 1}}}}, Json{{"data", {{"coins", 1}}}, {"error", {{"message", "x"}}}}, Json::object()}) {
        f.answers["viral/recover"] = answer;
        f.viral().recoverProgress({"u", 1, 1}, [&](bool ok, const Json& d) { recovered.push_back((ok ? "ok " : "not ok ") + d.dump()); });
        f.connection->deliver();
    }
    EXPECT_EQ(recovered, (std::vector<std::string>{R"(ok {"coins":1})", R"(not ok {"coins":1})", "not ok null"}));
}

TEST(SocialMailMarketProxies, MarketParsersReadWhatTheyCanAndEachRequestGetsItsOwnAnswer) {
    LoggedIn f;
    // A record that is not a product is left out of the list.
    f.answers["market/get_products"] = {{"data", {product("a", 1), {{"code", "b"}, {"price", "free"}}, product("c", 3)}}};
    std::vector<std::vector<std::string>> lists;
    // Both requests wait at the same time and each must get its own full answer. The entry "b" is
    // left out because its price is a text, which gives a@1 and c@3 twice.
    for (int i = 0; i < 2; ++i)
        f.market().requestProducts({"a"}, [&](const std::vector<Product>& products) {
            std::vector<std::string> codes;
            for (const auto& p : products) codes.push_back(p.code() + "@" + std::to_string(int(p.price().amount())));
            lists.push_back(codes);
        });
    EXPECT_EQ(f.sent("market/get_products"), 2u) << "equal requests are not merged";
    f.connection->deliver();
    EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{"a@1", "c@3"}, {"a@1", "c@3"}}));

    std::vector<std::string> single;
    auto noteProduct = [&](const std::optional<Product>& p) { single.push_back(p ? p->code() : "none"); };
    // In turn a valid record, no data at all and data that is not an object; the last two give the
    // handler an empty optional, so it is still called.
    for (const Json& answer : {Json{{"data", product("w", 8)}}, Json::object(), Json{{"data", "junk"}}}) {
        f.answers["market/product_by_code"] = answer;
        f.market().requestProductByCode("w", noteProduct);
        f.connection->deliver();
    }
    // The fake server's form: a bare price beside the currency.
    for (const Json& answer : {Json{{"data", {{{"code", "wild"}, {"count", 1}, {"price", 8}, {"currency", "RUB"}}}}},
                               Json{{"data", Json::array()}}, Json::object()}) {
        f.answers["market/wild_card"] = answer;
        // The wild card answer is a list, and its product is taken from there. An empty list and a
        // missing one both mean that there is no product.
        f.market().requestWildCardProduct(noteProduct);
        f.connection->deliver();
    }
    EXPECT_EQ(single, (std::vector<std::string>{"w", "none", "none", "wild", "none", "none"}));

    // The check: only a data `purchase_made` true confirms; the transaction is the check sent.
    std::string error;
    const auto bought = Product::fromRecord(product("coins_5000", 0.99), error);
    ASSERT_TRUE(bought) << error;
    std::vector<BackendMarketProxy::PurchaseCheck> checks;
    // The number 1 is not accepted in place of true, so a purchase is confirmed by a real boolean
    // alone.
    for (const Json& answer : {Json{{"data", {{"purchase_made", true}}}}, Json{{"data", {{"purchase_made", 1}}}}, Json::object()}) {
        f.answers["market/check"] = answer;
        f.market().requestPurchaseMadeCheck({{"receipt", "R"}}, *bought, 1, [&](const auto& c) { checks.push_back(c); });
        f.connection->deliver();
    }
    // The handler runs for each answer, including the empty one, so a caller is told about a
    // refused check too.
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_TRUE(checks[0].purchaseMade);
    EXPECT_FALSE(checks[1].purchaseMade);
    EXPECT_FALSE(checks[2].purchaseMade);
    for (const auto& c : checks) {
        // Product id and receipt are there even when the answer was empty, which shows that they
        // come from the request and not from the server's data.
        EXPECT_EQ(c.productId, "coins_5000");
        EXPECT_EQ(c.transactionData["receipt"], "R");
    }
}

TEST(SocialMailMarketProxies, AProductRecordIsReadOrRefusedWithAReason) {
    std::string error;
    // The id is a number and the price has no price_locale, which shows two lenient cases: the id
    // is turned into the text "12", and the missing text becomes an empty optional.
    const Json full = {{"code", "c"}, {"id", 12}, {"name", "Pile"}, {"price", {{"value", 4.99}, {"currency", "USD"}}},
                       {"old_price", {{"value", 9.99}, {"currency", "USD"}, {"price_locale", "$9.99"}}}, {"old_count", 100},
                       {"discount_percent", 50}, {"hit", true}, {"pack", {{"coins", 9000}, {"boosters", {{"MagicEye", 2}}}, {"infinite_hours", 4}}}};
    const auto p = Product::fromRecord(full, error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->id(), "12");
    EXPECT_EQ(p->price(), (ProductPrice{4.99, "USD", std::nullopt}));
    ASSERT_TRUE(p->oldPrice());
    EXPECT_EQ(p->oldPrice()->locale(), "$9.99");
    EXPECT_EQ(p->pack().coins, 9000u);
    EXPECT_EQ(p->pack().infiniteHours, 4u);
    EXPECT_TRUE(p->hit());

    // Each record has one bad member and leaves the rest out. The reason must name that member, so
    // the absent ones must not be reported in its place.
    struct Bad {
        Json record;
        const char* says;
    } bad[] = {
        {Json::array(), "not an object"},
        {{{"code", Json::array()}}, "code"},
        {{{"code", std::string(Product::MAX_TEXT_LENGTH + 1, 'x')}}, "too long"},
        {{{"price", "free"}}, "price"},
        {{{"price", -1}}, "price"},
        {{{"price", {{"value", 1e300}}}}, "price.value"},
        {{{"old_count", -3}}, "old_count"},
        {{{"pack", 5}}, "pack"},
        {{{"pack", {{"coins", 5e10}}}}, "coins"},
        {{{"pack", {{"boosters", "many"}}}}, "boosters"},
        {{{"discount_percent", "half"}}, "discount_percent"},
        {{{"hit", "yes"}}, "hit"},
    };
    for (const auto& b : bad) {
        // Cleared for each row, because a reason left over from the row before could contain the
        // expected word and hide a missing one.
        error.clear();
        EXPECT_FALSE(Product::fromRecord(b.record, error)) << b.record.dump();
        EXPECT_NE(error.find(b.says), std::string::npos) << b.record.dump() << ": " << error;
    }
}
