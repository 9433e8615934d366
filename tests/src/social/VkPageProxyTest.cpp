// The VK network's page proxy on the desktop's stand-in page: what each
// operation asks of the page, what each page answer gives the game, the
// permission gate with its 168 h memory, the paged app friends, the launch
// parameters and the time-outs of the page calls.
#include <gtest/gtest.h>

#include "WebPageTestSupport.h"
#include "social/UIF.h"
#include "social/web/VkProxy.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

constexpr int64_t HOUR = 3'600'000;

// Starts out connected, so the page's log already holds the connection call; tests that expect an
// empty log clear it first.
struct VkRig : PageRig<VkProxy> {
    // The page answers the permission mask with `mask`.
    void permissions(int64_t mask) {
        // The script answers within the page call. Calling permissions() again replaces the
        // script, so the new mask counts from the next time the proxy asks.
        page.scripts["getAppPermissionsVk"] = [this, mask](const Json&) { page.fire("vkAppPermissionsGot", {mask}); };
    }
    VkRig() { connect("vkConnected"); }
};

// Each permission is one bit of the mask, so a set of them is a sum: PHOTOS + WALL is 4 + 8192 =
// 8196.
constexpr int64_t FRIENDS = 2, PHOTOS = 4, STATUS = 1024, WALL = 8192;

TEST(VkPageProxy, EachOperationMakesItsPageCallWithItsArguments) {
    SocialIds two{"12", "13"};
    const std::vector<PageCallCase> cases{
        {"connect", [](BaseSocialManager& m) { m.connect(nullptr, nullptr); }, "connectToVk", Json::array(), false},
        {"user", [](BaseSocialManager& m) { m.getUserData(nullptr, nullptr); }, "getCurrentUserInfoVk",
         Json::array({"photo_100,sex,bdate,city,country"}), false},
        {"friends", [](BaseSocialManager& m) { m.requireAllFriends(nullptr); }, "getFriendsVk", Json::array({"photo_100,sex"}),
         false},
        {"lookup", [](BaseSocialManager& m) { m.requestUserData("5", nullptr); }, "requestUserData",
         Json::array({"5", "photo_100,sex"}), false},
        {"groups", [](BaseSocialManager& m) { m.requireGroups(nullptr); }, "getGroupsVk", Json::array(), false},
        {"notify: the first id only, as a number",
         [two](BaseSocialManager& m) {
             // The captured list is const inside this lambda, so the operation gets a copy of its
             // own that it is free to change.
             SocialIds ids = two;
             m.notifyFriends(Json("hi"), ids, nullptr, std::string("gift:3"));
         },
         "notifyFriendVk", Json::array({12, "hi", "gift:3"}), true},
        {"payment", [](BaseSocialManager& m) { m.showPayment(Json{{"code", "pack_1"}, {"price", 7}}); }, "showPaymentVk",
         Json::array({{{"type", "item"}, {"item", "pack_1"}}}), true},
        {"group member", [](BaseSocialManager& m) { m.checkIsGroupMember("77", nullptr); }, "isMemberOfGroupVk",
         Json::array({77}), false},
        {"invite", [](BaseSocialManager& m) {
             // The ids do not travel to the page: the expected call has no arguments, although a
             // friend was named.
             SocialIds ids{"1"};
             m.inviteFriends("come", ids);
         },
         "inviteFriendsVk", Json::array(), true},
    };
    expectPageCalls<VkRig>(cases);
}

TEST(VkPageProxy, EachPageAnswerReachesTheCallerAsTheGameReadsIt) {
    {
        VkRig rig;
        Json friends;
        rig.manager.requireAllFriends([&](const Json& l) { friends = l; });
        // Three users go in and two come out. The deactivated one is dropped; sex 1 becomes
        // "female" while sex 0 leaves the gender out; and Ann's camera_100.png picture is left
        // out, so her record has no photoURL.
        rig.page.fire("vkFriendsGot", Json::array({Json::array(
                                          {{{"id", 1}, {"first_name", "Gone"}, {"last_name", "X"}, {"deactivated", "deleted"}},
                                           {{"id", 2}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"sex", 1},
                                            {"photo_100", "https://vk.com/images/camera_100.png"}},
                                           {{"id", 3}, {"first_name", "Bo"}, {"last_name", "Ng"}, {"sex", 0},
                                            {"photo_100", "https://cdn.example/b.jpg"}}})}));
        EXPECT_EQ(friends, Json::array({{{"uid", "2"}, {"name", "Ann Lee"}, {"gender", "female"}},
                                        {{"uid", "3"}, {"name", "Bo Ng"}, {"photoURL", "https://cdn.example/b.jpg"}}}));
    }
    {
        VkRig rig;
        Json user;
        rig.manager.getUserData([&](const Json& r) { user = r; }, nullptr);
        // The player's record keeps first and last name apart, whereas a friend's joins them into
        // one name. The numeric id becomes the string "42", sex 2 becomes "male", and the city
        // object is reduced to its title.
        rig.page.fire("vkUserInfoGot", Json::array({{{"id", 42},
                                                     {"first_name", "Ida"},
                                                     {"last_name", "Moe"},
                                                     {"sex", 2},
                                                     {"bdate", "2.1.2000"},
                                                     {"city", {{"title", "Tver"}}},
                                                     {"photo_100", "https://cdn.example/i.jpg"}}}));
        // The picture keeps https; the birthday is tomorrow: 25, not 26.
        EXPECT_EQ(user, (Json{{"uid", "42"}, {"first_name", "Ida"}, {"last_name", "Moe"}, {"gender", "male"},
                              {"city", "Tver"}, {"age", 25}, {"photoURL", "https://cdn.example/i.jpg"}}));
    }
    {
        VkRig rig;
        Json error = "none";
        // The error handler is the last argument. The page's bare code 3 reaches it wrapped in a
        // record under errorCode.
        rig.manager.showPayment(Json{{"code", "p"}}, nullptr, nullptr, [&](const Json& e) { error = e; });
        rig.page.fire("vkPaymentError", {3});
        EXPECT_EQ(error, (Json{{"errorCode", 3}}));
    }
    {
        // The friend reached is the one the game asked for, whatever the page says.
        VkRig rig;
        SocialIds reached{"none"};
        SocialIds ids{"12"};
        rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { reached = r; });
        rig.page.fire("vkFriendsNotified", Json::array({Json::array({"999"})}));
        EXPECT_EQ(reached, SocialIds{"12"});
    }
    {
        // A lookup's failure answers with the id alone; an answer for an id
        // nobody asked for answers nothing.
        VkRig rig;
        Json record;
        int answers = 0;
        rig.manager.requestUserData("5", [&](const Json& r) {
            record = r;
            ++answers;
        });
        // The id 6 does not match the lookup for "5", so that request stays open and the error
        // event below can still settle it.
        rig.page.fire("vkUserDataGot", Json::array({{{"id", 6}, {"first_name", "Not"}, {"last_name", "Asked"}}}));
        EXPECT_EQ(answers, 0);
        rig.page.fire("vkUserDataGotError", {"5"});
        EXPECT_EQ(record, (Json{{"uid", "5"}}));
        EXPECT_EQ(answers, 1);
    }
    {
        VkRig rig;
        SocialIds none{"x"};
        rig.page.calls.clear();
        SocialIds ids;
        // An empty list is answered at once with an empty list and no page call. The result starts
        // as {"x"}, so finding it empty proves that the callback ran.
        rig.manager.notifyFriends(Json("hi"), ids, [&](const SocialIds& r) { none = r; });
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(rig.page.calls.empty());
    }
}

TEST(VkPageProxy, AppFriendsArriveInPagesAndAreDeliveredOnceAtTheLastPage) {
    VkRig rig;
    // The friends bit has to be granted first, because requireAppFriends checks it before it asks
    // the page for the list.
    rig.permissions(FRIENDS);
    int deliveries = 0;
    Json list;
    rig.manager.requireAppFriends([&](const Json& l) {
        ++deliveries;
        list = l;
    });
    // A single call brings all the pages; the proxy does not ask again between them.
    ASSERT_EQ(rig.page.callsOf("getAppFriendsVk").size(), 1u);
    auto user = [](int id) { return Json{{"id", id}, {"first_name", "F" + std::to_string(id)}, {"last_name", "L"}}; };
    // The second argument tells whether this is the last page. Pages of 2, 1 and 1 users are
    // collected into a list of 4; user 5 arrives after the delivery and is ignored.
    rig.page.fire("vkAppFriendsGot", Json::array({Json::array({user(1), user(2)}), false}));
    rig.page.fire("vkAppFriendsGot", Json::array({Json::array({user(3)}), false}));
    EXPECT_EQ(deliveries, 0);
    rig.page.fire("vkAppFriendsGot", Json::array({Json::array({user(4)})}));  // no flag: the last page
    rig.page.fire("vkAppFriendsGot", Json::array({Json::array({user(5)}), true}));
    EXPECT_EQ(deliveries, 1);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["uid"], "1");
    EXPECT_EQ(list[3]["uid"], "4");

    // Without the friends bit nothing is asked and the list is empty.
    rig.permissions(0);
    rig.page.calls.clear();
    rig.manager.requireAppFriends([&](const Json& l) { list = l; });
    EXPECT_EQ(list, Json::array());
    EXPECT_TRUE(rig.page.callsOf("getAppFriendsVk").empty());
}

TEST(VkPageProxy, AWallRefusedInTheSettingsBoxIsRememberedFor168Hours) {
    VkRig rig;
    rig.permissions(FRIENDS);
    // The box answers with the mask unchanged. The wall bit is still missing, and the proxy takes
    // that as a refusal.
    rig.page.scripts["showSettingsBoxVk"] = [&](const Json&) { rig.page.fire("vkAppPermissionsGot", {FRIENDS}); };
    std::vector<bool> posted;
    auto post = [&] { rig.manager.makePost(Json{{"text", "t"}, {"link", "L"}}, "photo1_2", [&](bool ok) { posted.push_back(ok); }); };
    post();
    // The box is opened once and asks for the missing bit alone, not for the friends bit already
    // held.
    EXPECT_EQ(rig.page.callsOf("showSettingsBoxVk"), std::vector<Json>{Json::array({WALL})});
    EXPECT_EQ(posted, std::vector<bool>{false});
    EXPECT_TRUE(rig.page.callsOf("makePostVk").empty());
    EXPECT_FALSE(rig.manager.couldMakePost());
    // Uploading needs the wall bit too, so the same refusal closes that path.
    EXPECT_FALSE(rig.manager.couldMakeUploadPost());

    // 167 h is still inside the 168 h memory, so the post is refused without asking for the mask
    // or opening the box.
    rig.advance(167 * HOUR);
    rig.page.calls.clear();
    post();
    EXPECT_EQ(posted, (std::vector<bool>{false, false}));
    EXPECT_TRUE(rig.page.calls.empty()) << "a remembered refusal asks the page nothing";

    // The total is now 167 + 2 = 169 h, past the limit.
    rig.advance(2 * HOUR);
    // This turns true before any new permission is granted, so it reports the absence of a
    // remembered refusal, not that the wall is open.
    EXPECT_TRUE(rig.manager.couldMakePost());
    rig.permissions(WALL);
    post();
    ASSERT_EQ(rig.page.callsOf("makePostVk").size(), 1u);
    // The callback waits for the page to confirm the post; making the page call does not yet count
    // as success.
    rig.page.fire("vkPostConfirmed");
    EXPECT_EQ(posted, (std::vector<bool>{false, false, true}));
}

TEST(VkPageProxy, ClosingTheSettingsBoxRemembersEveryMissingPermission) {
    VkRig rig;
    // No script answers the settings box here, so it stays open until the test fires an event.
    rig.permissions(0);
    bool denied = false;
    // The refusal is reported through the step callback; the final callback is null in this test,
    // so the chain has to cope without one.
    rig.manager.setUploadStepCallback(BaseSocialManager::UploadStep::GetPermission, [&](bool ok) { denied = !ok; });
    rig.manager.uploadPhotoOnSocialNetServerAndPost("Album", {1, 2, 3}, Json{{"text", "t"}}, nullptr);
    // Both missing permissions are asked for in one box, as the sum 4 + 8192 = 8196.
    EXPECT_EQ(rig.page.callsOf("showSettingsBoxVk"), std::vector<Json>{Json::array({PHOTOS + WALL})});
    // The window regaining focus with no answer from the box counts as closing it.
    rig.page.fire("vkWindowFocus");
    EXPECT_TRUE(denied);
    // The refusal is stored under a separate key for each permission, so both keys must be
    // present.
    EXPECT_TRUE(ClientValuesStorage::getValue(VkProxy::refusalKey("photos")).has_value());
    EXPECT_TRUE(ClientValuesStorage::getValue(VkProxy::refusalKey("wall")).has_value());
    // The box's late answer changes nothing more.
    rig.page.fire("vkAppPermissionsGot", {PHOTOS + WALL});
    // getAlbums is the call the chain makes once it has its permissions, so its absence shows that
    // the late grant did not restart the chain.
    EXPECT_TRUE(rig.page.callsOf("getAlbums").empty());
}

TEST(VkPageProxy, ThePhotoChainUsesTheAlbumOfTheExactTitleAndRefusesAPlainHttpUpload) {
    VkRig rig;
    rig.permissions(PHOTOS + WALL);
    bool uploadDenied = false;
    rig.manager.setUploadStepCallback(BaseSocialManager::UploadStep::UploadImage, [&](bool ok) { uploadDenied = !ok; });
    // Starts true so that the false expected at the end can only come from the callback.
    bool chain = true;
    rig.manager.uploadPhotoOnSocialNetServerAndPost("Album", {1, 2, 3}, Json{{"text", "t"}}, [&](bool ok) { chain = ok; });
    ASSERT_EQ(rig.page.callsOf("getAlbums").size(), 1u);
    // Titles are compared with case: "album" with id 1 is passed over and "Album" with id 2 is
    // taken. The upload address is then asked for album 2, and no new album is created.
    rig.page.fire("vkGetAlbumsGot", Json::array({Json::array({{{"id", 1}, {"title", "album"}}, {{"id", 2}, {"title", "Album"}}})}));
    EXPECT_TRUE(rig.page.callsOf("createAlbum").empty());
    EXPECT_EQ(rig.page.callsOf("getUploadUrl"), std::vector<Json>{Json::array({2})});
    // The address uses http, so the chain stops at the upload step. Both the step callback and the
    // final one hear of the failure, and savePhoto, which would follow the upload, is not called.
    rig.page.fire("vkGetWallUploadGot", Json::array({{{"upload_url", "http://upload.example/x"}}}));
    EXPECT_TRUE(uploadDenied);
    EXPECT_FALSE(chain);
    EXPECT_TRUE(rig.page.callsOf("savePhoto").empty());
}

TEST(VkPageProxy, APostLinkCarriesItsParametersPercentEncoded) {
    VkRig rig;
    rig.permissions(WALL);
    // The parameters go after a # as name=value pairs joined by &. The values are encoded so that
    // their own signs do not split a pair: "1 2&x=y" becomes 1%202%26x%3Dy.
    rig.manager.makePost(Json{{"text", "t"}, {"link", "https://vk.com/app1"}}, "photo1_2", nullptr,
                         Json{{"v_from", "1 2&x=y"}, {"v_type", "level"}});
    // Null parameters leave the link as it was, without even a trailing #.
    rig.manager.makePost(Json{{"text", "t"}, {"link", "https://vk.com/app1"}}, "photo1_2", nullptr, nullptr);
    const auto posts = rig.page.callsOf("makePostVk");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0], Json::array({"t", "photo1_2", "https://vk.com/app1#v_from=1%202%26x%3Dy&v_type=level"}));
    EXPECT_EQ(posts[1][2], "https://vk.com/app1");
}

TEST(VkPageProxy, LaunchParametersSetOnlyTheGamesOwnNames) {
    // A launch has two results: writes are the launch parameters the proxy sets, and records are
    // the friend requests handed to the callback.
    struct Case {
        const char* what;
        Json launch;
        Json writes;
        Json records;
    };
    // In the escaped hash the text is decoded first and split afterwards: v_source=post,
    // v_type=level, c and d=1=2. The last two are not single pairs and are dropped. The sender
    // "7;drop" is no id, so its record carries no friendId, and the key "admin:1" falls back to
    // the type came_from_invite.
    const std::vector<Case> cases{
        {"an ad campaign", {{"referrer", "ad_42"}}, {{"camp_id", "42"}, {"creative_id", "0"}}, Json::array()},
        {"an escaped hash; a piece without a pair or with two is left out",
         {{"hash", "v_source%3Dpost%26v_type%3Dlevel%26c%26d%3D1%3D2"}},
         {{"v_source", "post"}, {"v_type", "level"}},
         Json::array()},
        {"hostile names set nothing",
         {{"hash", "__proto__=1&user_id=666&access_token=x&v_from=7"}},
         {{"v_from", "7"}},
         Json::array()},
        {"a value with a control character or over the bound sets nothing",
         {{"hash", "v_from=a\nb&v_type=" + std::string(300, 'x')}},
         Json::object(),
         Json::array()},
        {"a request: the sender is a claim kept only as an id",
         {{"referrer", "request"}, {"user_id", 7}, {"request_key", "v_type:life"}},
         Json::object(),
         Json::array({{{"v_source", "came_from_invite"}, {"v_type", "life"}, {"friendId", "7"}}})},
        {"a request whose sender is no id, with a key outside the game's names",
         {{"referrer", "join_request"}, {"user_id", "7;drop"}, {"request_key", "admin:1"}},
         Json::object(),
         Json::array({{{"v_source", "came_from_invite"}, {"v_type", "came_from_invite"}}})},
        {"a launch that is not a record", Json::array({1, 2}), Json::object(), Json::array()},
    };
    for (const Case& c : cases) {
        VkRig rig;
        Json records;
        // The callback runs for a malformed launch as well: records starts as null, and the
        // expected value is an empty list.
        rig.manager.parseNotificationParams(c.launch, [&](const Json& l) { records = l; });
        // The whole object is compared, so one extra name set by a launch fails the case.
        EXPECT_EQ(rig.proxy->launchWrites(), c.writes) << c.what;
        EXPECT_EQ(records, c.records) << c.what;
    }
}

TEST(VkPageProxy, VotesTakeTheRussianPluralOfTheirNumber) {
    VkRig rig;
    // The last digit decides the form, except that 11 and 12 override it: 21 takes the form of 1
    // and 22 that of 2, but 11, 12 and 111 take the form of 5, as does 0.
    const std::vector<std::pair<uint32_t, const char*>> words{{1, "голос"},    {2, "голоса"},   {5, "голосов"},
                                                               {11, "голосов"}, {12, "голосов"}, {21, "голос"},
                                                               {22, "голоса"},  {111, "голосов"}, {0, "голосов"}};
    for (const auto& [n, word] : words) EXPECT_EQ(rig.manager.getCurrencyForValue(n), word) << n;
    EXPECT_EQ(rig.manager.getProfileLink("42"), "https://vk.com/id42");
}

TEST(VkPageProxy, AnAgeNeedsAFullBirthDate) {
    // Day and month without a year give no age at all.
    EXPECT_EQ(pagevalues::ageFromBirthday("12.5", VkProxy::BIRTHDAY, 2026, 1, 1), std::nullopt);
    EXPECT_EQ(pagevalues::ageFromBirthday("1.1.2000", VkProxy::BIRTHDAY, 2026, 1, 1), 26);
    // 2026 - 2000 = 26, less one because 2 January has not yet come on 1 January. The line above,
    // with the birthday on the day itself, gives the full 26.
    EXPECT_EQ(pagevalues::ageFromBirthday("2.1.2000", VkProxy::BIRTHDAY, 2026, 1, 1), 25);
    EXPECT_EQ(pagevalues::ageFromBirthday("x.1.2000", VkProxy::BIRTHDAY, 2026, 1, 1), std::nullopt);
    // A birth date in the future gives no age instead of a negative one.
    EXPECT_EQ(pagevalues::ageFromBirthday("1.1.2030", VkProxy::BIRTHDAY, 2026, 1, 1), std::nullopt);
}

TEST(VkPageProxy, APageThatNeverAnswersEndsEveryWaitAsAFailureAfterTenSeconds) {
    VkRig rig;
    Json error;
    bool connected = false;
    rig.manager.connect([&] { connected = true; }, [&](const Json& e) { error = e; });
    Json friends = "waiting";
    rig.manager.requireAllFriends([&](const Json& l) { friends = l; });
    bool paidDenied = false;
    rig.manager.showPayment(Json{{"code", "p"}}, nullptr, nullptr, [&](const Json&) { paidDenied = true; });
    // The three are the connection, the friends and the payment. The connection made while the rig
    // was built was settled by its answer and is not counted.
    EXPECT_EQ(rig.proxy->calls().openRequests().size(), 3u);
    // One millisecond short of the limit nothing has ended; the next step makes exactly 10,000 ms,
    // and that is when the waits end.
    rig.advance(9'999);
    EXPECT_TRUE(error.is_null());
    EXPECT_EQ(friends, "waiting");
    rig.advance(1);
    // Each wait ends in the failure its caller understands: a described error for the connection,
    // an empty list for the friends, the error callback for the payment.
    EXPECT_EQ(error, (Json{{"description", "timeout"}}));
    EXPECT_EQ(friends, Json::array());
    EXPECT_TRUE(paidDenied);
    EXPECT_TRUE(rig.proxy->calls().openRequests().empty());
    // A late answer finds no one waiting.
    rig.page.fire("vkConnected");
    EXPECT_FALSE(connected);
}

TEST(VkPageProxy, APageWithoutTheFunctionFailsTheCallAtOnce) {
    VkRig rig;
    rig.page.lacking.insert("getFriendsVk");
    Json friends = "waiting";
    rig.manager.requireAllFriends([&](const Json& l) { friends = l; });
    // The clock has not moved, so the failure came within the call. No request stays open that
    // could time out later and answer a second time.
    EXPECT_EQ(friends, Json::array());
    EXPECT_TRUE(rig.proxy->calls().openRequests().empty());
}

TEST(VkPageProxy, AnAnswerSettlesItsRequestSoNoTimeOutFollows) {
    VkRig rig;
    int answers = 0;
    rig.manager.requireAllFriends([&](const Json&) { ++answers; });
    // The outer array is the event's argument list and the inner one its single argument, an empty
    // friend list.
    rig.page.fire("vkFriendsGot", Json::array({Json::array()}));
    EXPECT_TRUE(rig.proxy->calls().openRequests().empty());
    rig.manager.requireAllFriends([&](const Json&) { ++answers; });
    // 20 s is twice the time-out, so a timer left over from the first request would have fired as
    // well and made the count 3.
    rig.advance(20'000);
    EXPECT_EQ(answers, 2) << "the second request timed out once; the first was settled by its answer";
    EXPECT_EQ(rig.page.registrations["vkFriendsGot"], 1) << "a name is registered with the page once";
}

}  // namespace
