// The web build's social manager over the stand-in page: the start-up
// connection as loading, the friends that complete it, the posts' link
// parameters and the payment window's outcome.
#include <gtest/gtest.h>

#include "SocialTestSupport.h"
#include "core/save/ClientValuesStorage.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"
#include "social/UIF.h"
#include "social/web/ScriptedHostingPage.h"
#include "social/web/SocialManager.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

// Runs the web build's manager over a scripted page and records the loading progress, the errors
// and the notifications it produces. Start-up has two halves: start() connects and logs the player
// in for 0.5, and requireFriends() then brings both friend lists and completes the loading.
// Scripts have to be in place before start(), because it calls the page at once and the scripts
// answer inside that call. Where no script answers, the test moves the clock and updates the
// timers itself. The manager is the last member and so the first destroyed, before the page,
// timers and clock it uses.
struct WebRig {
    runtime::ManualClock clock{0, 1'767'225'600'000};
    runtime::ScopedClock scoped{clock};
    runtime::Timers timers{clock};
    ScriptedHostingPage page;
    SocialNotificationsLog log;
    std::vector<double> progress;
    std::vector<std::string> errors;
    std::unique_ptr<SocialManager> manager;

    explicit WebRig(const std::string& network, Json launch = Json::object()) {
        // The client values are shared by the whole process, so they are reset and set up again
        // before the manager is built; otherwise values from an earlier test would be visible to
        // it.
        ClientValuesStorage::reset();
        ClientValuesStorage::init(nullptr, nullptr);
        SocialManager::Env env;
        env.page = {&page, &timers, nullptr};
        env.launch = std::move(launch);
        manager = std::make_unique<SocialManager>(network, std::move(env));
    }
    ~WebRig() { ClientValuesStorage::reset(); }
    void start() {
        // Reports are kept as lists so that a test can count them. An end of loading without an
        // error object is recorded as "none" and still counts.
        manager->startLoading([this](ILoadableComponent*, double p) { progress.push_back(p); },
                              [this](const OptionalLoadingError& e) { errors.push_back(e ? e->message : "none"); });
    }
    // A VK page that answers each call the way the network would.
    void answerAsVk() {
        auto& s = page.scripts;
        s["connectToVk"] = [this](const Json&) { page.fire("vkConnected"); };
        s["getCurrentUserInfoVk"] = [this](const Json&) {
            // The quotes in the names give the manager something to clean, and the missing picture
            // with sex 1 leads to the female default photo.
            page.fire("vkUserInfoGot", Json::array({{{"id", 9}, {"first_name", "O'Neil"}, {"last_name", "Q\""}, {"sex", 1}}}));
        };
        // 2 is the friends bit; without it the app friends would come back empty and the page
        // would not be asked for them.
        s["getAppPermissionsVk"] = [this](const Json&) { page.fire("vkAppPermissionsGot", {2}); };
        s["getAppFriendsVk"] = [this](const Json&) {
            page.fire("vkAppFriendsGot", Json::array({Json::array({{{"id", 1}, {"first_name", "A"}, {"last_name", "B"}}})}));
        };
        // User 1 is in both lists: the full list here includes friends who play, and the manager
        // delivers it whole.
        s["getFriendsVk"] = [this](const Json&) {
            page.fire("vkFriendsGot", Json::array({Json::array({{{"id", 1}, {"first_name", "A"}, {"last_name", "B"}},
                                                                 {{"id", 2}, {"first_name", "C"}, {"last_name", "D"}, {"sex", 1}}})}));
        };
    }
};

TEST(WebSocialManager, AVkStartUpLogsInThenTheFriendsCompleteTheLoading) {
    WebRig rig("vk");
    rig.answerAsVk();
    rig.start();
    // The login alone is worth half. The friends are not fetched until requireFriends() is called,
    // so the loading stays open here.
    EXPECT_EQ(rig.progress, std::vector<double>{0.5});
    EXPECT_TRUE(rig.manager->isConnected());
    const Json* user = rig.log.last("user");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ((*user)["first_name"], "ONeil");
    EXPECT_EQ((*user)["last_name"], "Q");
    EXPECT_EQ((*user)["photoURL"], rig.manager->femaleDefaultPhotoUrl());
    EXPECT_FALSE(rig.manager->fullyLoaded());

    rig.manager->requireFriends();
    // No "parsed" entry appears, since launch parsing has a call of its own, parseLaunch(), which
    // this test does not make.
    EXPECT_EQ(rig.log.names(), (std::vector<std::string>{"user", "appFriends", "friends"}));
    EXPECT_EQ((*rig.log.last("friends")).size(), 2u);
    EXPECT_EQ((*rig.log.last("friends"))[1]["photoURL"], rig.manager->femaleDefaultPhotoUrl());
    EXPECT_EQ(rig.progress, (std::vector<double>{0.5, 1}));
    EXPECT_TRUE(rig.manager->fullyLoaded());
    EXPECT_TRUE(rig.errors.empty());
}

TEST(WebSocialManager, AConnectionThatFailsOrNeverAnswersEndsTheLoadingWithItsError) {
    // With silent set no script is installed, so the page never answers and the time-out has to
    // end the loading; otherwise the page reports the error itself. Both ways must give the same
    // result.
    for (bool silent : {false, true}) {
        WebRig rig("vk");
        if (!silent) rig.page.scripts["connectToVk"] = [&](const Json&) { rig.page.fire("vkConnectionError"); };
        rig.start();
        if (silent) {
            EXPECT_TRUE(rig.errors.empty());
            // Moving the clock alone triggers nothing: the time-out runs when the timers are
            // updated.
            rig.clock.advance(PageCalls::ANSWER_TIMEOUT_MS);
            rig.timers.update();
        }
        // Exactly one error and no progress: a failed connection ends the loading through the
        // error callback alone.
        EXPECT_EQ(rig.errors.size(), 1u) << silent;
        EXPECT_TRUE(rig.progress.empty()) << silent;
        EXPECT_NE(rig.log.last("error"), nullptr) << silent;
        EXPECT_FALSE(rig.manager->isConnected());
    }
}

TEST(WebSocialManager, AnUnknownNetworkIsTheDefaultUserWithoutFriends) {
    WebRig rig("nowhere");
    rig.start();
    rig.manager->requireFriends();
    ASSERT_NE(rig.log.last("user"), nullptr);
    EXPECT_EQ((*rig.log.last("user"))["uid"], "1");
    // Both lists are posted even though they are empty, and that is what lets the loading
    // complete.
    EXPECT_EQ(*rig.log.last("appFriends"), Json::array());
    EXPECT_EQ(*rig.log.last("friends"), Json::array());
    EXPECT_TRUE(rig.manager->fullyLoaded());
    // The fallback user needs no page at all, so an unknown network name makes no page call.
    EXPECT_TRUE(rig.page.calls.empty());
}

TEST(WebSocialManager, APaymentIsTrueOnlyWhenThePageConfirmsIt) {
    std::string error;
    const auto product = Product::fromRecord(
        Json{{"id", "3"}, {"code", "coins_10"}, {"name", "Coins"}, {"description", "d"}, {"price", 7}, {"pack", {{"coins", 10}}}},
        error);
    ASSERT_TRUE(product) << error;
    // Three cases fire an answer; the last fires none and lets the time-out decide.
    for (const char* answer : {"vkPaymentConfirmed", "vkPaymentDenied", "vkPaymentError", ""}) {
        WebRig rig("vk");
        rig.answerAsVk();
        rig.start();
        std::vector<bool> paid;
        rig.manager->showPaymentFromSource(*product, [&](bool ok) { paid.push_back(ok); });
        ASSERT_EQ(rig.page.callsOf("showPaymentVk").size(), 1u);
        // The page is given the product's code, not its id "3".
        EXPECT_EQ(rig.page.callsOf("showPaymentVk")[0][0]["item"], "coins_10");
        if (*answer) rig.page.fire(answer, {1});
        else {
            rig.clock.advance(PageCalls::ANSWER_TIMEOUT_MS);
            rig.timers.update();
        }
        // The list must hold a single answer: true for the confirmation, false for the denial, the
        // error and the silence.
        EXPECT_EQ(paid, std::vector<bool>{std::string(answer) == "vkPaymentConfirmed"}) << answer;
    }
}

TEST(WebSocialManager, PostsCarryTheLinkParametersThatBringAFriendBack) {
    WebRig rig("vk");
    rig.answerAsVk();
    // Replaces the script that answerAsVk() installed, so it has to come after that call. 8192 is
    // the wall bit, which posting needs.
    rig.page.scripts["getAppPermissionsVk"] = [&](const Json&) { rig.page.fire("vkAppPermissionsGot", {8192}); };
    rig.start();
    rig.manager->makeIslandUnlockedPost(2);
    const auto posts = rig.page.callsOf("makePostVk");
    ASSERT_EQ(posts.size(), 1u);
    // The link is the third argument of the page call. Its v_from is 9, the id of the logged-in
    // player, so the post has to come after start().
    const std::string link = posts[0][2];
    EXPECT_NE(link.find("#v_from=9&v_source=came_from_post&v_type=island_unlocked_post"), std::string::npos) << link;
}

TEST(WebSocialManager, TheLaunchsOwnValuesReachTheLaunchParametersAndNothingElse) {
    WebRig rig("vk", Json{{"hash", "v_from=5&v_source=came_from_post&password=x"}, {"referrer", "ad_9"}});
    rig.answerAsVk();
    rig.start();
    // Parsing is a separate step after the login. From the hash v_from is kept and password is
    // dropped, while the referrer "ad_9" gives camp_id "9".
    rig.manager->parseLaunch();
    const Json& launch = rig.manager->launchParams();
    // The null default turns a missing name into a failed comparison instead of an exception.
    EXPECT_EQ(launch.value("v_from", Json()), "5");
    EXPECT_EQ(launch.value("camp_id", Json()), "9");
    EXPECT_FALSE(launch.contains("password"));
    ASSERT_NE(rig.log.last("parsed"), nullptr);
}

TEST(WebSocialManager, ARequestNotificationCarriesItsTypeToTheOneFriendVkTakes) {
    WebRig rig("vk");
    rig.answerAsVk();
    rig.start();
    // Of the two ids only the first is sent, and as a number: "3" becomes 3. The request type
    // turns into a source and a type joined by a comma, not by the & used in post links.
    rig.manager->selectiveInvite(Json("Lives!"), {"3", "4"}, SocialManager::REQUEST_LIFE, nullptr);
    EXPECT_EQ(rig.page.callsOf("notifyFriendVk"),
              std::vector<Json>{Json::array({3, "Lives!", "v_source=came_from_request,v_type=life_request"})});
}

}  // namespace

// Moi Mir and Fotostrana start up through their own page calls: the key goes
// to the page, the player logs in, both friend lists complete the loading, and
// Moi Mir's posts are what's-new entries.
TEST(WebSocialManager, MoiMirAndFotostranaStartUpThroughTheirOwnPages) {
    struct Case {
        const char* network;
        const char* connectCall;
        std::function<void(ScriptedHostingPage&)> answer;
    };
    // The pages differ in shape. "mm" sends its friends in two pages, the flag true marking the
    // last, with ids under uid; "fs" sends one object whose entries hold user_id. Sex 0 means male
    // for "mm", unlike on VK, where 0 gives no gender, and "fs" uses the letter m.
    const std::vector<Case> cases{
        {"mm", "connectToMM",
         [](ScriptedHostingPage& p) {
             auto& s = p.scripts;
             s["connectToMM"] = [&p](const Json&) { p.fire("mmConnected"); };
             s["getCurrentUserInfoMM"] = [&p](const Json&) { p.fire("mmUserInfoGot", Json::array({{{"uid", 9}, {"sex", 0}}})); };
             s["getAppFriendsMM"] = [&p](const Json&) { p.fire("mmAppFriendsGot", Json::array({Json::array({{{"uid", 1}}})})); };
             s["getAllFriendsMM"] = [&p](const Json&) {
                 p.fire("mmFriendsGot", Json::array({Json::array({{{"uid", 1}}}), false}));
                 p.fire("mmFriendsGot", Json::array({Json::array({{{"uid", 2}}}), true}));
             };
         }},
        {"fs", "connectToFS",
         [](ScriptedHostingPage& p) {
             auto& s = p.scripts;
             s["connectToFS"] = [&p](const Json&) { p.fire("fsConnected", Json::array({"555"})); };
             s["getCurrentUserInfoFs"] = [&p](const Json&) {
                 p.fire("fsUserInfoGot", Json::array({{{"user_id", 9}, {"sex", "m"}}}));
             };
             s["getAppFriendsFs"] = [&p](const Json&) { p.fire("fsAppFriendsGot", Json::array({{{"a", {{"user_id", 1}}}}})); };
             s["getFriendsFs"] = [&p](const Json&) {
                 p.fire("fsFriendsGot", Json::array({{{"a", {{"user_id", 1}}}, {"b", {{"user_id", 2}}}}}));
             };
         }},
    };
    for (const Case& c : cases) {
        WebRig rig(c.network);
        // Scripts go in before start(), which runs the whole login before it returns.
        c.answer(rig.page);
        rig.start();
        EXPECT_EQ(rig.page.callsOf(c.connectCall).size(), 1u) << c.network;
        ASSERT_TRUE(rig.manager->isConnected()) << c.network;
        const Json* user = rig.log.last("user");
        ASSERT_NE(user, nullptr) << c.network;
        EXPECT_EQ((*user)["uid"], "9") << c.network;
        EXPECT_EQ((*user)["photoURL"], rig.manager->maleDefaultPhotoUrl()) << c.network;
        rig.manager->requireFriends();
        EXPECT_TRUE(rig.manager->fullyLoaded()) << c.network;
        const Json* friends = rig.log.last("friends");
        ASSERT_NE(friends, nullptr) << c.network;
        // For "mm" the two friends come one from each page; for "fs" they are the two entries of a
        // single object.
        EXPECT_EQ(friends->size(), 2u) << c.network;
    }
    // This rig is never started, so the post goes to the page without a login.
    WebRig mm("mm");
    mm.manager->makePost(Json{{"title", "T"}, {"text", "X"}}, "pic");
    EXPECT_EQ(mm.page.callsOf("makeWhatsNewPostMM").size(), 1u);
    EXPECT_TRUE(mm.page.callsOf("makeGuestbookPostMM").empty());
}
