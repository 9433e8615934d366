// The Fotostrana network's page proxy on the desktop's stand-in page: what
// each operation asks of the page, what each answer gives the game, the
// permission mask with the photo permission remembered for the run, the
// album steps of a photo post and the launch's `optParams`.
#include <gtest/gtest.h>

#include <map>

#include "WebPageTestSupport.h"
#include "social/UIF.h"
#include "social/web/FsProxy.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

// PageRig takes this type as its second argument. The key given here is the one the connection
// test expects to see in `connectToFS`.
struct KeyedFs {
    // Uploads go to a plain-http address, which the uploader refuses without
    // a request: the tests never reach a network.
    static std::unique_ptr<FsProxy> make(BaseSocialManager& m, const PageEnv& env) {
        return std::make_unique<FsProxy>(m, env, "fs-key", "http://upload.test.invalid");
    }
};

// A rig that is already connected and knows its own user. The order matters: the page callbacks
// beyond the connection are registered only once `fsConnected` has come, so the user's answer can
// be fired only after it.
struct FsRig : PageRig<FsProxy, KeyedFs> {
    FsRig() {
        manager.connect([this] { connected = true; }, nullptr);
        page.fire("fsConnected", Json::array({"555"}));
        manager.getUserData(nullptr, nullptr);
        // The own id 5 set here comes back in the notification case of the operations table as
        // `friendId=5`.
        page.fire("fsUserInfoGot", Json::array({{{"user_id", 5}, {"user_name", "A"}}}));
    }
};

TEST(FsPageProxy, ConnectingSendsTheKeyAndKeepsTheApplicationId) {
    PageRig<FsProxy, KeyedFs> rig;
    Json error;
    rig.manager.connect([&] { rig.connected = true; }, [&](const Json& e) { error = e; });
    EXPECT_EQ(rig.page.callsOf("connectToFS"), std::vector<Json>{Json::array({"fs-key"})});
    // Checked on both sides of `fsConnected`: the other callbacks must be absent before it and
    // present after it.
    EXPECT_FALSE(rig.page.registered("fsPostConfirmed"));
    rig.page.fire("fsConnected", Json::array({"555"}));
    EXPECT_TRUE(rig.connected);
    EXPECT_EQ(rig.proxy->appId(), "555");
    EXPECT_TRUE(rig.page.registered("fsPostConfirmed"));
    // A full time-out passes after the answer, so a timer left running by the connection would
    // fill `error` here.
    rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
    EXPECT_TRUE(error.is_null()) << "an answered connection does not time out";

    // A fresh rig whose page never answers. `error` is still null at this point, so the value
    // checked below can come only from this connection.
    PageRig<FsProxy, KeyedFs> silent;
    silent.manager.connect(nullptr, [&](const Json& e) { error = e; });
    silent.advance(PageCalls::ANSWER_TIMEOUT_MS);
    EXPECT_EQ(error, (Json{{"description", "timeout"}}));
}

TEST(FsPageProxy, EachOperationMakesItsPageCallWithItsArguments) {
    // A row holds a label, the operation, the page function it must reach, the exact arguments and
    // a flag, which is true for notify, invite, post, payment and status and false for the reading
    // operations. The friends row expects a trailing comma in its field list and the app friends
    // row does not. The payment row has no description, so null keeps its place in the arguments,
    // and the price 9.5 passes unrounded.
    const std::vector<PageCallCase> cases{
        {"user", [](BaseSocialManager& m) { m.getUserData(nullptr, nullptr); }, "getCurrentUserInfoFs",
         Json::array({FsProxy::USER_FIELDS}), false},
        {"friends", [](BaseSocialManager& m) { m.requireAllFriends(nullptr); }, "getFriendsFs",
         Json::array({"photo_97,user_name,user_lastname,sex,"}), false},
        {"app friends", [](BaseSocialManager& m) { m.requireAppFriends(nullptr); }, "getAppFriendsFs",
         Json::array({"photo_97,user_name,user_lastname,sex"}), false},
        {"groups", [](BaseSocialManager& m) { m.requireGroups(nullptr); }, "getGroupsFs", Json::array(), false},
        {"notify: data with the own id, quotes out",
         [](BaseSocialManager& m) {
             SocialIds ids{"1", "2"};
             // The quote is taken out of the text, so a"b arrives as ab. In the data the colon
             // becomes an equals sign and the own id is appended: gift:3 turns into
             // gift=3,friendId=5.
             m.notifyFriends(Json("a\"b"), ids, nullptr, std::string("gift:3"));
         },
         "notifyFriendsFs", Json::array({Json::array({"1", "2"}), "ab", "gift=3,friendId=5"}), true},
        {"notify without data",
         [](BaseSocialManager& m) {
             SocialIds ids{"1"};
             // With no data the page gets the fixed pair arg1=val1, and the own id is not added.
             m.notifyFriends(Json("hi"), ids, nullptr);
         },
         "notifyFriendsFs", Json::array({Json::array({"1"}), "hi", "arg1=val1"}), true},
        {"invite",
         [](BaseSocialManager& m) {
             SocialIds ids{"1", "2"};
             m.inviteFriends("come", ids, nullptr);
         },
         "inviteFriendsFs", Json::array({"come", Json::array({"1", "2"})}), true},
        {"post", [](BaseSocialManager& m) { m.makePost(Json("text"), "pic", nullptr); }, "makePostFs",
         Json::array({"text", "pic"}), true},
        {"payment as given",
         [](BaseSocialManager& m) { m.showPayment(Json{{"name", "N"}, {"code", "c1"}, {"price", 9.5}}); }, "showPaymentFs",
         Json::array({"c1", nullptr, "N", 9.5}), true},
        {"group", [](BaseSocialManager& m) { m.checkIsGroupMember("g5", nullptr); }, "isMemberOfGroupFs",
         Json::array({"g5"}), false},
        {"status", [](BaseSocialManager& m) { m.setStatus(Json{{"title", "T"}, {"text", "X"}, {"picUrl", "p"}}, nullptr); },
         "setStatusFs", Json::array({"T", "X", "p"}), true},
    };
    expectPageCalls<FsRig>(cases);
}

TEST(FsPageProxy, ANotificationToNobodyOrWithTooMuchDataIsRefusedBeforeAnyWindow) {
    // Either reason is enough alone: the first pair has good data but no recipient, the second has
    // a recipient but data of exactly MAX_CUSTOM_DATA characters, a length that is already
    // refused.
    for (const auto& [ids, data] : std::vector<std::pair<SocialIds, std::string>>{
             {{}, "gift:3"}, {{"1"}, std::string(FsProxy::MAX_CUSTOM_DATA, 'a')}}) {
        FsRig rig;
        // Starts non-empty, so the empty list checked at the end proves that the callback ran and
        // was given nobody.
        SocialIds reached{"none"};
        SocialIds list = ids;
        // Drops the calls made while the rig connected and asked for its user, leaving only what
        // the notification causes.
        rig.page.calls.clear();
        rig.manager.notifyFriends(Json("hi"), list, [&](const SocialIds& r) { reached = r; }, data);
        // The size printed on failure tells the cases apart: 0 is the empty list, 1 the overlong
        // data.
        EXPECT_TRUE(rig.page.callsOf("notifyFriendsFs").empty()) << ids.size();
        EXPECT_EQ(rig.windowNotices, 0) << ids.size();
        EXPECT_TRUE(reached.empty()) << ids.size();
    }
}

TEST(FsPageProxy, RecordsFollowTheNetworksFields) {
    const Json user{{"user_id", 9},        {"user_name", "A"},        {"user_lastname", "B"}, {"sex", "m"},
                    {"city_name", "Omsk"}, {"birthday", "1990-07-15"}, {"photo_97", "https://p/9.jpg"}};
    // The date is passed in, so the ages do not depend on the day the test runs. On 2026-07-14 the
    // birthday of 1990-07-15 is one day ahead: 2026 - 1990 = 36, less one is 35. The next day
    // gives 36.
    Json r = FsProxy::userRecord(user, 2026, 7, 14);
    EXPECT_EQ(r["uid"], "9");
    EXPECT_EQ(r["age"], 35);
    EXPECT_EQ(r["gender"], "male");
    EXPECT_EQ(r["city"], "Omsk");
    EXPECT_EQ(r["photoURL"], "https://p/9.jpg") << "the picture keeps https";
    EXPECT_EQ(FsProxy::userRecord(user, 2026, 7, 15)["age"], 36);
    Json two = user;
    // Without a year no age can be worked out, and the field is left out instead of holding a
    // placeholder.
    two["birthday"] = "07-15";
    two["sex"] = "f";
    // The network's own "nophoto" picture counts as no picture, so the game gets no address for
    // it.
    two["photo_97"] = "https://p/nophoto_97.png";
    r = FsProxy::userRecord(two, 2026, 7, 15);
    EXPECT_FALSE(r.contains("age"));
    EXPECT_FALSE(r.contains("photoURL"));
    EXPECT_EQ(r["gender"], "female");

    FsRig rig;
    Json friends;
    rig.manager.requireAllFriends([&](const Json& l) { friends = l; });
    // Friends arrive as an object and not as a list. Its keys "a" and "b" play no part in the
    // records; the id is taken from `user_id` inside each entry.
    rig.page.fire("fsFriendsGot", Json::array({{{"a", {{"user_id", 1}, {"user_name", "C"}, {"user_lastname", "D"}}},
                                                {"b", {{"user_id", "1 OR 1"}, {"user_name", "E"}}}}}));
    ASSERT_EQ(friends.size(), 1u) << "a friend whose id is no id is left out";
    EXPECT_EQ(friends[0]["name"], "C D");
    // A missing sex leaves the gender out; it is not taken for either value.
    EXPECT_FALSE(friends[0].contains("gender"));
}

TEST(FsPageProxy, PageAnswersReachTheCaller) {
    FsRig rig;
    SocialIds got{"x"};
    SocialIds ids{"1", "2", "3"};
    rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { got = r; });
    // The reached ids come as two arguments, the first holding several ids split by commas. Both
    // are joined into one list: "1,2" and "3" give 1, 2, 3.
    rig.page.fire("fsFriendsNotified", Json::array({"1,2", "3"}));
    EXPECT_EQ(got, (SocialIds{"1", "2", "3"}));
    rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { got = r; });
    // `got` still holds three ids from the answer before, so an empty list here shows that the
    // second callback ran too.
    rig.page.fire("fsFriendsNotified", Json::array({"", ""}));
    EXPECT_TRUE(got.empty());
    rig.manager.inviteFriends("come", ids, [&](const SocialIds& r) { got = r; });
    // The invited ids are the keys of the object. "x y" is not an id and is dropped.
    rig.page.fire("fsFriendsInvitedHandler", Json::array({{{"7", 1}, {"8", 1}, {"x y", 1}}}));
    EXPECT_EQ(got, (SocialIds{"7", "8"}));

    std::string payment;
    rig.manager.showPayment(Json{{"code", "c"}}, [&](const Json&) { payment = "paid"; }, [&] { payment = "denied"; },
                            [&](const Json&) { payment = "error"; });
    // The page's payment error, fired here with no details, ends in the denied callback and not in
    // the error one.
    rig.page.fire("fsPaymentError");
    EXPECT_EQ(payment, "denied");

    std::vector<bool> statuses;
    // Success and refusal share one page callback, whose boolean argument decides what the caller
    // hears.
    for (bool ok : {true, false}) {
        rig.manager.setStatus(Json{{"title", "T"}}, [&](bool s) { statuses.push_back(s); });
        rig.page.fire("fsSetStatusCompleted", Json::array({ok}));
    }
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));

    Json groups;
    rig.manager.requireGroups([&](const Json& l) { groups = l; });
    // A group's id exists only as the key of its entry; the record moves it into `uid` beside the
    // name.
    rig.page.fire("fsGroupsGot", Json::array({{{"12", {{"name", "G"}}}}}));
    EXPECT_EQ(groups, Json::array({{{"uid", "12"}, {"name", "G"}}}));

    EXPECT_EQ(rig.manager.currency(), "ФМ");
    EXPECT_EQ(rig.manager.getProfileLink("42"), "https://fotostrana.ru/user/42/");
}

TEST(FsPageProxy, TheMaskGrantsByBit) {
    // The photo permission is the bit 128, so a mask of 1 does not hold it. 512 | 2 grants the
    // e-mail although another bit is set as well.
    EXPECT_TRUE(FsProxy::granted("userphoto", 128));
    EXPECT_FALSE(FsProxy::granted("userphoto", 1));
    EXPECT_TRUE(FsProxy::granted("useremail", 512 | 2));
    // -1 has every bit set, so this refusal can come only from the unknown name and not from the
    // mask.
    EXPECT_FALSE(FsProxy::granted("nosuch", -1));
}

TEST(FsPageProxy, ARefusedPhotoPermissionIsRememberedForTheRun) {
    using Step = BaseSocialManager::UploadStep;
    FsRig rig;
    // The page answers as soon as it is asked, with the mask 1, which lacks the photo bit 128.
    rig.page.scripts["getAppPermissionsFs"] = [&](const Json&) { rig.page.fire("fsAppPermissionsGot", Json::array({1})); };
    int refusals = 0;
    // Both rounds must use the same rig, since the second one tests what was remembered in the
    // first.
    for (int i = 0; i < 2; ++i) {
        // A refused permission is reported as a failed GetUploadUrl step; `!ok` adds one for each
        // such report.
        rig.manager.setUploadStepCallback(Step::GetUploadUrl, [&](bool ok) { refusals += !ok; });
        rig.manager.uploadPhotoOnSocialNetServerAndPost("A", {1}, Json("post"), nullptr);
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(rig.page.callsOf("getAppPermissionsFs").size(), 1u) << "the second post is refused without asking";
    EXPECT_TRUE(rig.page.callsOf("getAlbums").empty());
}

TEST(FsPageProxy, ThePhotoPostFindsOrMakesItsAlbumAndEveryStepEnds) {
    using Step = BaseSocialManager::UploadStep;
    // `play` gives the page's answers from the album question onwards, and `failed` names the step
    // that must then report false.
    struct Case {
        const char* what;
        std::function<void(FsRig&)> play;
        Step failed;
    };
    // The wanted album "A" stands second, so taking the first entry or matching by key would not
    // find it by name.
    const Json albums{{"x", {{"album_id", "a1"}, {"album_name", "Other"}}}, {"y", {{"album_id", "a2"}, {"album_name", "A"}}}};
    const std::vector<Case> cases{
        // The uploader of these tests refuses its address: the chain ends at the upload.
        {"found", [albums](FsRig& r) { r.page.fire("fsGetAlbumsGot", Json::array({albums})); }, Step::CommitImage},
        {"made",
         [](FsRig& r) {
             // An empty object means that the user has no albums, so the proxy must ask for a new
             // one under the name given to the post.
             r.page.fire("fsGetAlbumsGot", Json::array({Json::object()}));
             EXPECT_EQ(r.page.callsOf("createAlbum"), std::vector<Json>{Json::array({"A"})});
             r.page.fire("fsCreateAlbumGot", Json::array({"a7"}));
         },
         Step::CommitImage},
        {"albums refused", [](FsRig& r) { r.page.fire("fsGetAlbumsDenied"); }, Step::GetAlbums},
        {"albums silent", [](FsRig& r) { r.advance(PageCalls::ANSWER_TIMEOUT_MS); }, Step::GetAlbums},
        {"album refused",
         [](FsRig& r) {
             r.page.fire("fsGetAlbumsGot", Json::array({Json::object()}));
             r.page.fire("fsCreateAlbumDenied");
         },
         Step::CreateAlbum},
    };
    for (const Case& c : cases) {
        FsRig rig;
        // The mask 128 grants the photo permission at once, so every case starts at the album
        // question.
        rig.page.scripts["getAppPermissionsFs"] = [&](const Json&) { rig.page.fire("fsAppPermissionsGot", Json::array({128})); };
        // Holds only the steps that reported, which keeps "failed" apart from "never reported".
        std::map<Step, bool> steps;
        for (Step s : {Step::GetAlbums, Step::CreateAlbum, Step::CommitImage, Step::GetUploadUrl})
            rig.manager.setUploadStepCallback(s, [&steps, s](bool ok) { steps[s] = ok; });
        rig.manager.uploadPhotoOnSocialNetServerAndPost("A", {1}, Json("post"), nullptr);
        // Stops here if the album question was never asked, since `play` would then answer
        // nothing.
        ASSERT_EQ(rig.page.callsOf("getAlbums").size(), 1u) << c.what;
        c.play(rig);
        // Must come before the lookup below: `steps[...]` inserts false for a missing key, so a
        // step that never reported would otherwise pass as failed.
        ASSERT_TRUE(steps.count(c.failed)) << c.what;
        EXPECT_FALSE(steps[c.failed]) << c.what;
        EXPECT_FALSE(steps.count(Step::GetUploadUrl)) << c.what;
    }
    // A silent permission question ends the post too.
    FsRig rig;
    bool refused = false;
    // This rig has no script for the permission question, so the time-out below is what ends the
    // post, through the same step as a refusal.
    rig.manager.setUploadStepCallback(Step::GetUploadUrl, [&](bool ok) { refused = !ok; });
    rig.manager.uploadPhotoOnSocialNetServerAndPost("A", {1}, Json("post"), nullptr);
    rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
    EXPECT_TRUE(refused);
}

TEST(FsPageProxy, OptParamsSetOnlyTheGamesOwnNames) {
    // `records` is what the callback receives and `writes` is what the proxy reports as launch
    // values to set; a name may appear in the first and not in the second.
    struct Case {
        Json launch;
        Json records;
        Json writes;
    };
    // %3D is an equals sign and %2C a comma, so the first row reads
    // v_source=came_from_request,v_type=sent_life,friendId=5. The friend's id reaches the record
    // but not the writes. A piece without an equals sign, such as "c", is skipped, and so are
    // unknown names and a friendId that is no id. Parameters with nothing usable still give one
    // empty record, while a launch without `optParams` gives an empty list.
    const std::vector<Case> cases{
        {{{"optParams", "v_source%3Dcame_from_request%2Cv_type%3Dsent_life%2CfriendId%3D5"}},
         Json::array({{{"v_source", "came_from_request"}, {"v_type", "sent_life"}, {"friendId", "5"}}}),
         {{"v_source", "came_from_request"}, {"v_type", "sent_life"}}},
        {{{"optParams", "v_from%3D1%2Cc%2Cv_type%3D2"}}, Json::array({{{"v_from", "1"}, {"v_type", "2"}}}),
         {{"v_from", "1"}, {"v_type", "2"}}},
        {{{"optParams", "a%3D1%2Cb%3D2"}}, Json::array({Json::object()}), Json::object()},
        {{{"optParams", "friendId%3D5 OR 1%2Capi_url%3Dhttps://evil"}}, Json::array({Json::object()}), Json::object()},
        {Json::object(), Json::array(), Json::object()},
    };
    for (const Case& c : cases) {
        FsRig rig;
        // Starts as null, which equals neither an empty list nor a list with an empty record, so a
        // callback that never ran fails in every row.
        Json records;
        rig.manager.parseNotificationParams(c.launch, [&](const Json& l) { records = l; });
        EXPECT_EQ(records, c.records) << c.launch;
        EXPECT_EQ(rig.proxy->launchWrites(), c.writes) << c.launch;
    }
}

}  // namespace
