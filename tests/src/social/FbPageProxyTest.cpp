// Facebook's page proxy on the desktop's stand-in page: the permissions read
// from the connection, the friend lists, the user cache, the requests the
// player came through, the page's errors and the key kept out of the log.
#include <gtest/gtest.h>

#include "WebPageTestSupport.h"
#include "core/logger/Logger.h"
#include "social/UIF.h"
#include "social/web/FbProxy.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

// One recognisable value, so that the tests can look for it in the page's calls and in the log.
constexpr const char* KEY = "app-secret-4242";

// FbProxy takes the key beside the page.
struct KeyedFb {
    // Builds the proxy for the rig with the additional arguments that FbProxy needs besides the
    // manager and the page environment.
    static std::unique_ptr<FbProxy> make(BaseSocialManager& m, const PageEnv& env) {
        return std::make_unique<FbProxy>(m, env, KEY, false, std::string("https://upload.test.example/u"));
    }
};

// Builds the argument list of a page callback: the outer array holds the arguments, and the only
// one is an object whose "data" lists the permissions with their status.
Json permissions(std::initializer_list<std::pair<const char*, const char*>> list) {
    Json data = Json::array();
    for (const auto& [name, status] : list) data.push_back({{"permission", name}, {"status", status}});
    return Json::array({{{"data", data}}});
}

// Connects in the constructor and lets the page answer at once, so a test begins with a finished
// connection. Passing false makes the player decline the friends permission.
struct FbRig : PageRig<FbProxy, KeyedFb> {
    explicit FbRig(bool friends = true) {
        manager.connect([this] { connected = true; }, nullptr);
        page.fire("fbConnected", permissions({{"user_friends", friends ? "granted" : "declined"}}));
    }
};

// A user as the page sends it, with the picture's address nested two levels deep. The proxy turns
// this into a flat record with uid and photoURL.
Json user(int id, const char* name) {
    return Json{{"id", std::to_string(id)}, {"name", name}, {"picture", {{"data", {{"url", "https://p.example/" + std::to_string(id)}}}}}};
}

TEST(FbPageProxy, TheConnectionSendsTheKeyToThePageOnlyAndNeverToTheLog) {
    FbRig rig;
    EXPECT_TRUE(rig.connected);
    EXPECT_EQ(rig.page.callsOf("connectToFB"), std::vector<Json>{Json::array({KEY, "user_friends"})});
    // Failures and time-outs of every kind are logged; the key is in none of them.
    rig.page.lacking.insert("getCurrentUserInfoFb");
    rig.manager.getUserData(nullptr, nullptr);
    rig.manager.requireAllFriends(nullptr);
    rig.manager.connect(nullptr, nullptr);
    // Moves past the answer limit, so that the calls still waiting for the page end as time-outs
    // and their log lines are written before the log is read.
    rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
    rig.page.fire("fbError", Json::array({{{"code", 190}, {"type", "OAuthException"}, {"message", "bad"}}}));
    for (const std::string& line : Logger::instance().lastLogs(200, 100)) EXPECT_EQ(line.find(KEY), std::string::npos) << line;
}

TEST(FbPageProxy, FriendsDeclinedAskThePageNothing) {
    FbRig rig(false);
    // Both start as a string, so an empty array afterwards proves that the callback ran and ran at
    // once.
    Json app = "none", all = "none";
    // Forgets the calls made while connecting, so anything found below comes from the friend
    // requests.
    rig.page.calls.clear();
    rig.manager.requireAppFriends([&](const Json& l) { app = l; });
    rig.manager.requireAllFriends([&](const Json& l) { all = l; });
    EXPECT_EQ(app, Json::array());
    EXPECT_EQ(all, Json::array());
    EXPECT_TRUE(rig.page.calls.empty());
}

TEST(FbPageProxy, AllFriendsAreTheInvitableOnesThenTheAppFriends) {
    FbRig rig;
    Json app, all;
    rig.manager.requireAppFriends([&](const Json& l) { app = l; });
    // This answer is kept: the request for all friends below completes with only the invitable
    // list, and friend 1 is still in the result.
    rig.page.fire("fbAppFriendsGot", Json::array({Json::array({user(1, "A")})}));
    rig.manager.requireAllFriends([&](const Json& l) { all = l; });
    rig.page.fire("fbInvitableFriendsGot", Json::array({Json::array({user(2, "B")})}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["uid"], "2");
    EXPECT_EQ(all[1]["uid"], "1");
    EXPECT_EQ(all[1]["photoURL"], "https://p.example/1");
}

TEST(FbPageProxy, ACachedUserIsAnsweredAtOnceAndOnlyTheOthersAreAskedFor) {
    FbRig rig;
    // User data that arrives without a request still fills the cache, which is what the lookup of
    // user 7 relies on.
    rig.page.fire("fbUserDataGot", Json::array({user(7, "Seven")}));
    rig.page.calls.clear();
    Json seven;
    rig.manager.requestUserData("7", [&](const Json& r) { seven = r; });
    EXPECT_EQ(seven["name"], "Seven");
    EXPECT_TRUE(rig.page.calls.empty());
    // Returns the ids that had to be asked for: 7 is cached and the empty id is skipped, which
    // leaves 8 as the only one sent to the page.
    EXPECT_EQ(rig.proxy->cacheUserData({"7", "8", ""}), SocialIds{"8"});
    EXPECT_EQ(rig.page.callsOf("requestMultipleUserDataFb"),
              std::vector<Json>{Json::array({Json::array({"8"}), FbProxy::LOOKUP_FIELDS})});
}

TEST(FbPageProxy, RequestsOfTheLaunchAreReadDeletedAndTheSenderIsTheNetworks) {
    FbRig rig;
    Json records = "waiting";
    // The third entry is not a request id, so it is dropped and only requests 1 and 2 are looked
    // up.
    rig.manager.parseNotificationParams(Json{{"request_ids", "1,2,drop table"}}, [&](const Json& l) { records = l; });
    EXPECT_EQ(rig.page.callsOf("getRequestDataFb"), (std::vector<Json>{Json::array({"1"}), Json::array({"2"})}));
    // The data text is split into name and value pairs. friendId=999 is replaced by 55, the sender
    // given by the network, and the unknown name admin is left out.
    rig.page.fire("fbRequestDataGot",
                  Json::array({"1", {{"data", "v_source=came_from_request,v_type=life_request,friendId=999,admin=1"},
                                     {"from", {{"id", "55"}}}}}));
    rig.page.fire("fbRequestDataGot", Json::array({"9", {{"data", "v_type=x"}}}));  // not of this launch
    EXPECT_EQ(records, "waiting");
    // An error still counts as the answer for request 2. With both answers in, the callback runs,
    // and the failed request appears as an empty record.
    rig.page.fire("fbRequestDataGot", Json::array({"2", {{"error", "gone"}}}));
    EXPECT_EQ(records, Json::array({{{"v_source", "came_from_request"}, {"v_type", "life_request"}, {"friendId", "55"}},
                                    Json::object()}));
    // The request that ended in an error is deleted too, not just the one that could be read.
    EXPECT_EQ(rig.page.callsOf("deleteRequestFb"), (std::vector<Json>{Json::array({"1"}), Json::array({"2"})}));

    // A request the page never answers is left out when the time is up.
    rig.manager.parseNotificationParams(Json{{"request_ids", "3"}}, [&](const Json& l) { records = l; });
    rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
    EXPECT_EQ(records, Json::array());
}

TEST(FbPageProxy, ANotificationReportsOnlyTheFriendsItWasSentTo) {
    FbRig rig;
    // The player's id has to be known before notifying, because it is added to the notification's
    // data as friendId=100.
    rig.page.fire("fbUserInfoGot", Json::array({{{"id", "100"}, {"gender", "male"}, {"currency", {{"user_currency", "EUR"}}}}}));
    rig.manager.getUserData(nullptr, nullptr);
    rig.page.fire("fbUserInfoGot", Json::array({{{"id", "100"}, {"gender", "male"}, {"currency", {{"user_currency", "EUR"}}}}}));
    SocialIds reached;
    SocialIds ids{"1", "2"};
    // Two things change on the way to the page: the quotes are taken out of the message, and the
    // colon form "v_source:x" becomes "v_source=x".
    rig.manager.notifyFriends(Json("say \"hi\""), ids, [&](const SocialIds& r) { reached = r; }, std::string("v_source:x"));
    EXPECT_EQ(rig.page.callsOf("notifyFriendsFb"),
              std::vector<Json>{Json::array({Json::array({"1", "2"}), "say hi", "v_source=x,friendId=100"})});
    // The page names 2 twice and also 77, who was not among the recipients. Only ids that were
    // asked for are reported, each once, which leaves 2.
    rig.page.fire("fbFriendsNotified", Json::array({Json::array({"2", "77", "2"})}));
    EXPECT_EQ(reached, SocialIds{"2"});
}

}  // namespace

// The permission gate: granted names pass at once; missing ones open the
// page's window for those alone, and its answer, error or silence decides.
TEST(FbPageProxy, ThePermissionGateAsksOnlyForTheMissingNamesAndTheWindowsAnswerDecides) {
    struct Case {
        const char* what;
        const char* answer;  // the page's callback; none: no answer at all
        Json args;
        const char* outcome;
    };
    // The third row matters as much as a refusal: an answer that grants something else but does
    // not mention email must be a reject. The last row has no callback name, so only the time
    // limit can end the gate.
    const std::vector<Case> cases = {
        {"granted", "fbAppPermissionsGot", permissions({{"user_friends", "granted"}, {"email", "granted"}}), "accept"},
        {"declined", "fbAppPermissionsGot", permissions({{"user_friends", "granted"}, {"email", "declined"}}), "reject"},
        {"other names", "fbAppPermissionsGot", permissions({{"user_photos", "granted"}}), "reject"},
        {"an error", "fbAppPermissionsError", Json::array(), "reject"},
        {"silence", nullptr, Json(), "reject"},
    };
    for (const Case& c : cases) {
        // A new rig per case, since granted permissions are remembered and would let the next case
        // pass without a window.
        FbRig rig;
        std::vector<std::string> outcomes;
        // The connection already granted user_friends, so the gate accepts within the call and no
        // window opens.
        rig.proxy->doFBAction({"user_friends"}, [&] { outcomes.push_back("accept"); }, [&] { outcomes.push_back("reject"); });
        EXPECT_EQ(outcomes, std::vector<std::string>{"accept"}) << "granted at the connection";
        EXPECT_TRUE(rig.page.callsOf("openPermissionsDialogFB").empty());

        // Cleared so that the list holds only what the second gate reports.
        outcomes.clear();
        rig.proxy->doFBAction({"user_friends", "email"}, [&] { outcomes.push_back("accept"); },
                              [&] { outcomes.push_back("reject"); });
        // user_friends is already granted, so the window is opened for email alone.
        EXPECT_EQ(rig.page.callsOf("openPermissionsDialogFB"), std::vector<Json>{Json::array({"email"})}) << c.what;
        EXPECT_TRUE(outcomes.empty()) << c.what;
        if (c.answer) rig.page.fire(c.answer, c.args);
        // Time runs out in every case. Where the page did answer, the expired limit must not add a
        // second outcome.
        rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome}) << c.what;
        // A late answer after the gate has ended runs nothing more.
        rig.page.fire("fbAppPermissionsGot", permissions({{"user_friends", "granted"}, {"email", "granted"}}));
        EXPECT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_EQ(rig.proxy->emailAllowed(), true) << "the late answer's permissions are still read";
    }
}
