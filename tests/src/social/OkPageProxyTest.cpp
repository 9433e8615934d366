// The Odnoklassniki network's page proxy on the desktop's stand-in page:
// what each operation asks of the page, what each answer gives the game,
// friends in pages, the photo permission with its 24 h memory, the request
// data's bound and the launch's custom arguments.
#include <gtest/gtest.h>

#include <map>

#include "WebPageTestSupport.h"
#include "social/UIF.h"
#include "social/web/OkProxy.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

// In milliseconds, the unit that the rig's advance() takes.
constexpr int64_t HOUR = 3'600'000;

// Connects while it is built, so each test begins with a manager that is already logged in to the
// page.
struct OkRig : PageRig<OkProxy> {
    OkRig() { connect("okConnected"); }
};

TEST(OkPageProxy, EachOperationMakesItsPageCallWithItsArguments) {
    // Each row holds a label, the manager call, the page function it must reach, the exact
    // arguments in order, and a flag that is true for the notify, post and payment rows and false
    // for those that only read.
    const std::vector<PageCallCase> cases{
        {"user", [](BaseSocialManager& m) { m.getUserData(nullptr, nullptr); }, "getCurrentUserInfo",
         Json::array({OkProxy::USER_FIELDS}), false},
        {"friends", [](BaseSocialManager& m) { m.requireAllFriends(nullptr); }, "getFriends", Json::array({OkProxy::FRIEND_FIELDS}),
         false},
        {"app friends", [](BaseSocialManager& m) { m.requireAppFriends(nullptr); }, "getAppFriends",
         Json::array({OkProxy::FRIEND_FIELDS}), false},
        {"lookup", [](BaseSocialManager& m) { m.requestUserData("5", nullptr); }, "requestUserData",
         Json::array({"5", OkProxy::LOOKUP_FIELDS}), false},
        {"notify with the first colon made '='",
         [](BaseSocialManager& m) {
             SocialIds ids{"1", "2"};
             // Only the first colon changes: "v_source:x:y" is sent as "v_source=x:y", and the
             // later one stays part of the value.
             m.notifyFriends(Json("hi"), ids, nullptr, std::string("v_source:x:y"));
         },
         "notifyFriends", Json::array({"hi", Json::array({"1", "2"}), "v_source=x:y"}), true},
        {"notify without data",
         [](BaseSocialManager& m) {
             SocialIds ids{"1"};
             // Without request data the page still gets a third argument, the fixed text
             // "arg1=val1".
             m.notifyFriends(Json("hi"), ids, nullptr);
         },
         "notifyFriends", Json::array({"hi", Json::array({"1"}), "arg1=val1"}), true},
        {"post", [](BaseSocialManager& m) { m.makePost(Json{{"up", "U"}, {"down", "D"}, {"on", "O"}}, "pic", nullptr, Json{{"v_type", "a b"}}); },
         "makePost", Json::array({"D", "pic", "O", "U", "v_type=a%20b"}), true},
        {"payment",
         [](BaseSocialManager& m) {
             // The values are passed by position, in the order name, description, code, price,
             // attributes; a null attribute is handed on as null and keeps its place.
             m.showPayment(Json{{"name", "N"}, {"description", "D"}, {"code", "c"}, {"price", 5}, {"attributes", nullptr}});
         },
         "showPayment", Json::array({"N", "D", "c", 5, nullptr}), true},
    };
    expectPageCalls<OkRig>(cases);
}

TEST(OkPageProxy, RequestDataOverTheBoundIsRefusedBeforeAnyWindowOpens) {
    // The two lengths are the last accepted and the first refused while the bound is 120. The
    // expectation is computed from MAX_CUSTOM_DATA, so if that constant moves, these lengths have
    // to move with it to keep testing the edge.
    for (std::size_t length : {std::size_t(120), std::size_t(121)}) {
        OkRig rig;
        // Starts with a made-up id, so an empty list afterwards proves that the refusal did call
        // back, with nobody reached.
        SocialIds reached{"none"};
        SocialIds ids{"1"};
        rig.page.calls.clear();
        rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { reached = r; }, std::string(length, 'a'));
        const bool sent = length <= OkProxy::MAX_CUSTOM_DATA;
        EXPECT_EQ(rig.page.callsOf("notifyFriends").size(), sent ? 1u : 0u) << length;
        // A refused request must not announce a window either, since none is going to open.
        EXPECT_EQ(rig.windowNotices, sent ? 1 : 0) << length;
        if (!sent) {
            EXPECT_TRUE(reached.empty());
        }
    }
}

TEST(OkPageProxy, AnswersReachTheCaller) {
    OkRig rig;
    Json user;
    rig.manager.getUserData([&](const Json& r) { user = r; }, nullptr);
    // A numeric uid, a stub picture, a nested city and no birth date. They become the text "77",
    // no photoURL, "Omsk" and the age 0.
    rig.page.fire("okUserInfoGot", Json::array({{{"uid", 77}, {"first_name", "A"}, {"pic128x128", "https://i.ok/stub_128x128.gif"},
                                                 {"location", {{"country", "RU"}, {"city", "Omsk"}}}}}));
    EXPECT_EQ(user["uid"], "77");
    EXPECT_EQ(user["age"], 0);
    EXPECT_EQ(user["city"], "Omsk");
    // The player's own placeholder picture is dropped, while a friend's is kept, as the test of
    // friends in pages shows.
    EXPECT_FALSE(user.contains("photoURL"));
    EXPECT_FALSE(rig.manager.couldMakeUploadPost());

    SocialIds notified{"x"};
    SocialIds ids{"1", "2"};
    rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { notified = r; });
    // The page answers with one text of ids separated by commas; a piece that is not an id is left
    // out and the others still count.
    rig.page.fire("okFriendsNotified", {"1,2,not-an-id"});
    EXPECT_EQ(notified, (SocialIds{"1", "2"}));
    rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { notified = r; });
    // The list still holds 1 and 2 from the call before, so finding it empty shows that this
    // answer was delivered as nobody notified.
    rig.page.fire("okFriendsNotified", {""});
    EXPECT_TRUE(notified.empty());

    // A lookup the network never answers ends with the id alone.
    Json looked;
    rig.manager.requestUserData("5", [&](const Json& r) { looked = r; });
    // Moving the clock by the whole answer limit ends the wait, and the caller gets a record with
    // nothing but the uid asked for.
    rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
    EXPECT_EQ(looked, (Json{{"uid", "5"}}));
}

TEST(OkPageProxy, FriendsInThreePagesAreDeliveredOnceInOrder) {
    OkRig rig;
    int deliveries = 0;
    Json list;
    rig.manager.requireAllFriends([&](const Json& l) {
        // Counting the calls tells one delivery of the full list apart from one delivery per page.
        ++deliveries;
        list = l;
    });
    auto user = [](int id) { return Json{{"uid", id}, {"pic128x128", "https://i.ok/stub_128x128.gif"}}; };
    // The flag after the users tells whether this is the last page. Two pages with false are only
    // collected; the third, with true, releases all three users.
    rig.page.fire("okFriendsGot", Json::array({Json::array({user(1)}), false}));
    rig.page.fire("okFriendsGot", Json::array({Json::array({user(2)}), false}));
    rig.page.fire("okFriendsGot", Json::array({Json::array({user(3)}), true}));
    // A page that arrives after the last one must neither call back again nor add a fourth user.
    rig.page.fire("okFriendsGot", Json::array({Json::array({user(4)}), true}));
    EXPECT_EQ(deliveries, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]["uid"], "3");
    EXPECT_EQ(list[0]["photoURL"], "https://i.ok/stub_128x128.gif") << "a friend's placeholder stays";
}

TEST(OkPageProxy, ARefusedPhotoQuestionIsRememberedFor24Hours) {
    OkRig rig;
    // The script runs when the page function is called and fires the answer at once, so the whole
    // refusal plays out inside post().
    rig.page.scripts["checkPermission"] = [&](const Json&) { rig.page.fire("okCheckPermissionDenied"); };
    rig.page.scripts["askPermission"] = [&](const Json&) { rig.page.fire("okAskPermissionDenied"); };
    int refusals = 0;
    auto post = [&] {
        // Adds one only when the permission step reports false, so the count equals the refused
        // posts.
        rig.manager.setUploadStepCallback(BaseSocialManager::UploadStep::GetPermission, [&](bool ok) { refusals += !ok; });
        rig.manager.uploadPhotoOnSocialNetServerAndPost("A", {1}, Json{{"up", "U"}}, nullptr);
    };
    post();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(rig.page.callsOf("askPermission").size(), 1u);
    // 23 hours after the refusal it is still remembered: the post is refused again on the strength
    // of the check and the memory alone.
    rig.advance(23 * HOUR);
    post();
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(rig.page.callsOf("checkPermission").size(), 2u) << "the check is still made";
    EXPECT_EQ(rig.page.callsOf("askPermission").size(), 1u) << "the question is not asked again";
    // This brings the clock to 25 hours after the refusal, past the 24, so the player is asked a
    // second time.
    rig.advance(2 * HOUR);
    post();
    EXPECT_EQ(rig.page.callsOf("askPermission").size(), 2u);
}

TEST(OkPageProxy, APermissionGrantedOnAskingDelaysThePostTwoSeconds) {
    OkRig rig;
    int checks = 0;
    rig.page.scripts["checkPermission"] = [&](const Json&) {
        // The first check is refused, which leads to the question; any further check finds the
        // permission granted.
        rig.page.fire(++checks == 1 ? "okCheckPermissionDenied" : "okCheckPermissionConfirmed");
    };
    rig.page.scripts["askPermission"] = [&](const Json&) { rig.page.fire("okAskPermissionConfirmed"); };
    rig.manager.uploadPhotoOnSocialNetServerAndPost("A", {1}, Json{{"up", "U"}}, nullptr);
    // The albums are requested as soon as the player agrees, so the delay does not hold up the
    // steps before the post.
    ASSERT_EQ(rig.page.callsOf("getAlbums").size(), 1u);
    // The title equals the album asked for, so its id "a1" goes straight to the upload address
    // request and no album is created.
    rig.page.fire("okGetAlbumsGot", Json::array({Json::array({{{"aid", "a1"}, {"title", "A"}}})}));
    EXPECT_EQ(rig.page.callsOf("getUploadUrl"), std::vector<Json>{Json::array({"a1"})});
    // The upload itself needs a server; the commit's answer is played here.
    rig.page.fire("okSavePhotoGot", Json::array({Json::array({{{"assigned_photo_id", "p9"}}})}));
    // The clock has not moved before this point, so the two seconds are up exactly one millisecond
    // later.
    rig.advance(1'999);
    EXPECT_TRUE(rig.page.callsOf("makeUploadPhotoPost").empty());
    rig.advance(1);
    EXPECT_EQ(rig.page.callsOf("makeUploadPhotoPost").size(), 1u);
}

TEST(OkPageProxy, CustomArgumentsSetOnlyTheGamesOwnLaunchNames) {
    // For each launch: the parameters given, the names the proxy writes back into the launch, and
    // the notification records handed to the callback.
    struct Case {
        Json launch;
        Json writes;
        Json records;
    };
    // One separator serves the whole text. In "v_source=a,x=1&v_type=b" the comma is used, so the
    // second piece is "x=1&v_type=b"; its name is x, which is not one of the game's, and v_type is
    // never seen. Names such as session_key are ignored in the same way. A friend_suggest launch
    // yields one record, with friendId as the number 77, but a referer that is not wholly a number
    // leaves that record empty.
    const std::vector<Case> cases{
        {{{"custom_args", "v_source=a,v_type=b"}}, {{"v_source", "a"}, {"v_type", "b"}}, Json::array()},
        {{{"custom_args", "v_source=a&v_type=b"}}, {{"v_source", "a"}, {"v_type", "b"}}, Json::array()},
        {{{"custom_args", "v_source=a;v_type=b"}}, {{"v_source", "a"}, {"v_type", "b"}}, Json::array()},
        {{{"custom_args", "v_source=a,x=1&v_type=b"}}, {{"v_source", "a"}}, Json::array()},
        {{{"custom_args", "session_key=evil,api_server=https://evil"}}, Json::object(), Json::array()},
        {{{"refplace", "friend_suggest"}, {"referer", "77"}, {"custom_args", "v_source=x"}},
         {{"v_source", "x"}},
         Json::array({{{"v_source", "x"}, {"friendId", 77}}})},
        {{{"refplace", "friend_suggest"}, {"referer", "77 OR 1=1"}}, Json::object(), Json::array({Json::object()})},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the writes of one launch out of the next.
        OkRig rig;
        Json records;
        rig.manager.parseNotificationParams(c.launch, [&](const Json& l) { records = l; });
        EXPECT_EQ(rig.proxy->launchWrites(), c.writes) << c.launch;
        EXPECT_EQ(records, c.records) << c.launch;
    }
    OkRig rig;
    // The currency name does not depend on the amount: 5 gives the same text as no value.
    EXPECT_EQ(rig.manager.currency(), "ОК");
    EXPECT_EQ(rig.manager.getCurrencyForValue(5), "ОК");
}

}  // namespace

// The album steps of a photo post: a missing album is made and its id asks for
// the upload address; a refused or unanswered step ends the chain there.
TEST(OkPageProxy, TheAlbumStepsMakeAMissingAlbumAndARefusedOrSilentStepEndsTheChain) {
    using Step = BaseSocialManager::UploadStep;
    // play fires the page's answers after the albums were requested, and failed names the step
    // that has to report false.
    struct Case {
        const char* what;
        std::function<void(OkRig&)> play;
        std::optional<Step> failed;  // none: the chain reached the upload address
    };
    const std::vector<Case> cases{
        {"made", [](OkRig& r) {
             // "Other" is not the wanted title, so an album "A" is created, and its new id "a7",
             // not "a1", is used for the upload address.
             r.page.fire("okGetAlbumsGot", Json::array({Json::array({{{"aid", "a1"}, {"title", "Other"}}})}));
             EXPECT_EQ(r.page.callsOf("createAlbum"), std::vector<Json>{Json::array({"A"})});
             r.page.fire("okCreateAlbumGot", Json::array({"a7"}));
         }, std::nullopt},
        {"albums refused", [](OkRig& r) { r.page.fire("okGetAlbumsDenied"); }, Step::GetAlbums},
        {"albums silent", [](OkRig& r) { r.advance(PageCalls::ANSWER_TIMEOUT_MS); }, Step::GetAlbums},
        {"album refused", [](OkRig& r) {
             // An empty album list makes the creation necessary, so the refusal falls on that step
             // and not on the list.
             r.page.fire("okGetAlbumsGot", Json::array({Json::array()}));
             r.page.fire("okCreateAlbumDenied");
         }, Step::CreateAlbum},
        {"album silent", [](OkRig& r) {
             // The list is answered, so the time limit runs out on the creation; silence is
             // reported just like a refusal.
             r.page.fire("okGetAlbumsGot", Json::array({Json::array()}));
             r.advance(PageCalls::ANSWER_TIMEOUT_MS);
         }, Step::CreateAlbum},
    };
    for (const Case& c : cases) {
        OkRig rig;
        // The permission is confirmed at once, so the chain comes to the albums without a
        // question.
        rig.page.scripts["checkPermission"] = [&](const Json&) { rig.page.fire("okCheckPermissionConfirmed"); };
        std::map<Step, bool> steps;
        for (Step s : {Step::GetAlbums, Step::CreateAlbum, Step::GetUploadUrl})
            rig.manager.setUploadStepCallback(s, [&steps, s](bool ok) { steps[s] = ok; });
        rig.manager.uploadPhotoOnSocialNetServerAndPost("A", {1}, Json{{"up", "U"}}, nullptr);
        ASSERT_EQ(rig.page.callsOf("getAlbums").size(), 1u) << c.what;
        c.play(rig);
        if (c.failed) {
            EXPECT_EQ(steps[*c.failed], false) << c.what;
            EXPECT_TRUE(rig.page.callsOf("getUploadUrl").empty()) << c.what;
        } else {
            EXPECT_EQ(rig.page.callsOf("getUploadUrl"), std::vector<Json>{Json::array({"a7"})}) << c.what;
            // A step that never reported would read as false through operator[], so both steps
            // must have called back with success.
            EXPECT_TRUE(steps[Step::GetAlbums] && steps[Step::CreateAlbum]) << c.what;
        }
    }
}
