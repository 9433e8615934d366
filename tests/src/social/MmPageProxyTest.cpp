// The Moi Mir network's page proxy on the desktop's stand-in page: what each
// operation asks of the page, what each answer gives the game, friends in
// several lists, the what's-new entry shared by posts and the status, the
// launch hash read once connected and the money's plural words.
#include <gtest/gtest.h>

#include "WebPageTestSupport.h"
#include "social/UIF.h"
#include "social/web/MmProxy.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

// Makes the proxy with what's-new posting switched on, which sends `makePost` to
// `makeWhatsNewPostMM`.
struct KeyedMm {
    static std::unique_ptr<MmProxy> make(BaseSocialManager& m, const PageEnv& env) {
        auto p = std::make_unique<MmProxy>(m, env, "mm-key");
        p->makePostWithWhatsNew(true);
        return p;
    }
};

// Differs from KeyedMm only in leaving the what's-new switch alone, so a different page call for
// the same post comes from that switch.
struct GuestbookMm {
    static std::unique_ptr<MmProxy> make(BaseSocialManager& m, const PageEnv& env) {
        return std::make_unique<MmProxy>(m, env, "mm-key");
    }
};

// Connected from the start, because the friends, payment and other callbacks exist only after
// `mmConnected`. Unlike the Fs rig it does not load the own user.
struct MmRig : PageRig<MmProxy, KeyedMm> {
    MmRig() { connect("mmConnected"); }
};

TEST(MmPageProxy, ConnectingSendsTheKeyRegistersTheCallbacksAndReadsTheHash) {
    PageRig<MmProxy, KeyedMm> rig;
    rig.manager.connect([&] { rig.connected = true; }, nullptr);
    // The key is the one given to the proxy by KeyedMm.
    EXPECT_EQ(rig.page.callsOf("connectToMM"), std::vector<Json>{Json::array({"mm-key"})});
    EXPECT_FALSE(rig.page.registered("mmFriendsGot")) << "nothing but the connection before it is made";
    rig.page.fire("mmConnected");
    EXPECT_TRUE(rig.connected);
    EXPECT_TRUE(rig.page.registered("mmFriendsGot"));
    EXPECT_TRUE(rig.page.registered("mmPaymentSucceeded"));
    // Connecting only asks for the hash, and does so once; its content comes later through
    // `mmHashRead`.
    EXPECT_EQ(rig.page.callsOf("readHashMM").size(), 1u);
}

TEST(MmPageProxy, AConnectionThePageNeverAnswersFailsAfterTenSeconds) {
    PageRig<MmProxy, KeyedMm> rig;
    Json error;
    rig.manager.connect([&] { rig.connected = true; }, [&](const Json& e) { error = e; });
    // One millisecond short of the limit nothing may have failed yet. The single millisecond added
    // next must bring the error, which pins the time-out to its exact moment.
    rig.advance(PageCalls::ANSWER_TIMEOUT_MS - 1);
    EXPECT_TRUE(error.is_null());
    rig.advance(1);
    EXPECT_EQ(error, (Json{{"description", "timeout"}}));
    EXPECT_FALSE(rig.connected);
}

TEST(MmPageProxy, EachOperationMakesItsPageCallWithItsArguments) {
    const Json note{{"text", "hi"}, {"picUrl", "https://p/1.png"}};
    // The post row also passes data with a `v_type`, which does not reach the page: only title,
    // text and picture do. Post and status share one page function. In the payment row the code
    // "12" becomes the number 12, and the price 9.7 loses its fraction to become 9 instead of
    // being rounded to 10.
    const std::vector<PageCallCase> cases{
        {"user", [](BaseSocialManager& m) { m.getUserData(nullptr, nullptr); }, "getCurrentUserInfoMM", Json::array(), false},
        {"friends", [](BaseSocialManager& m) { m.requireAllFriends(nullptr); }, "getAllFriendsMM", Json::array(), false},
        {"app friends", [](BaseSocialManager& m) { m.requireAppFriends(nullptr); }, "getAppFriendsMM", Json::array(), false},
        {"notify with data",
         [note](BaseSocialManager& m) {
             SocialIds ids{"1", "2"};
             // The colon in the data is replaced by "eee", the same separator the launch hash uses
             // between name and value: gift:3 becomes gifteee3.
             m.notifyFriends(note, ids, nullptr, std::string("gift:3"));
         },
         "notifyFriendsMM", Json::array({"hi", Json::array({"1", "2"}), "https://p/1.png", "gifteee3"}), true},
        {"notify: only the first colon",
         [note](BaseSocialManager& m) {
             SocialIds ids{"1"};
             // Later colons stay as they are, so a:b:c becomes aeeeb:c.
             m.notifyFriends(note, ids, nullptr, std::string("a:b:c"));
         },
         "notifyFriendsMM", Json::array({"hi", Json::array({"1"}), "https://p/1.png", "aeeeb:c"}), true},
        {"notify without data",
         [note](BaseSocialManager& m) {
             SocialIds ids{"1"};
             // Without data the last argument is still sent, as the text "1".
             m.notifyFriends(note, ids, nullptr);
         },
         "notifyFriendsMM", Json::array({"hi", Json::array({"1"}), "https://p/1.png", "1"}), true},
        {"invite sends only the text",
         [](BaseSocialManager& m) {
             SocialIds ids{"1", "2"};
             // The two ids are not passed on; the page call carries the text alone.
             m.inviteFriends("come", ids, nullptr);
         },
         "inviteFriendsMM", Json::array({"come"}), true},
        {"post as what's new",
         [](BaseSocialManager& m) { m.makePost(Json{{"title", "T"}, {"text", "X"}}, "pic", nullptr, Json{{"v_type", "a"}}); },
         "makeWhatsNewPostMM", Json::array({"T", "X", "pic"}), true},
        {"status", [](BaseSocialManager& m) { m.setStatus(Json{{"title", "T"}, {"text", "X"}, {"picUrl", "p"}}, nullptr); },
         "makeWhatsNewPostMM", Json::array({"T", "X", "p"}), true},
        {"payment: whole price, numeric code",
         [](BaseSocialManager& m) { m.showPayment(Json{{"name", "N"}, {"code", "12"}, {"price", 9.7}}); }, "showPaymentMM",
         Json::array({"N", 12, 9}), true},
        {"group", [](BaseSocialManager& m) { m.checkIsGroupMember("g5", nullptr); }, "isMemberOfGroupMM", Json::array({"g5"}),
         false},
        {"profile link", [](BaseSocialManager& m) { m.prepareProfileLink("42"); }, "getUserProfileLinkMM", Json::array({"42"}),
         false},
    };
    // Runs on MmRig, so the post row expects the what's-new function and not the guest book.
    expectPageCalls<MmRig>(cases);
}

TEST(MmPageProxy, APostWithoutWhatsNewGoesToTheGuestBook) {
    PageRig<MmProxy, GuestbookMm> rig;  // the proxy as made, before the manager sets what's new
    rig.connect("mmConnected");
    bool posted = false;
    rig.manager.makePost(Json{{"title", "T"}, {"text", "X"}}, "pic", [&](bool ok) { posted = ok; });
    EXPECT_EQ(rig.page.callsOf("makeGuestbookPostMM"), std::vector<Json>{Json::array({"T", "X", "pic"})});
    // The guest book has an answer of its own, separate from the what's-new answers.
    rig.page.fire("mmGuestbookPostSucceeded");
    EXPECT_TRUE(posted);
}

TEST(MmPageProxy, TheUserRecordFollowsTheNetworksFields) {
    struct Case {
        const char* what;
        Json user;
        Json expected;  // the fields checked; null: absent
    };
    // The record is made for 14.7.2026. A shown age of 27 is kept although the birthday in 1950
    // would give 76. A hidden age falls back to the birthday: 15.7.1990 is a day ahead and gives
    // 35, 14.7.1990 is today and gives 36. A birthday without a year gives -1, where the Fs record
    // leaves the age out. Sex 0 is male as number or text, while 1 and a missing sex both give
    // female. A `has_pic` of 0 drops the picture even when an address is there.
    const std::vector<Case> cases{
        {"shown age wins", {{"uid", 7}, {"show_age", 1}, {"age", 27}, {"birthday", "1.1.1950"}}, {{"age", 27}}},
        {"hidden age: the birthday", {{"uid", 7}, {"show_age", 0}, {"age", 27}, {"birthday", "15.7.1990"}}, {{"age", 35}}},
        {"birthday today", {{"uid", 7}, {"birthday", "14.7.1990"}}, {{"age", 36}}},
        {"no year", {{"uid", 7}, {"birthday", "12.5"}}, {{"age", -1}}},
        {"sex 0", {{"uid", 7}, {"sex", 0}}, {{"gender", "male"}}},
        {"sex as text 0", {{"uid", 7}, {"sex", "0"}}, {{"gender", "male"}}},
        {"sex 1", {{"uid", 7}, {"sex", 1}}, {{"gender", "female"}}},
        {"no sex", {{"uid", 7}}, {{"gender", "female"}}},
        {"picture", {{"uid", 7}, {"has_pic", 1}, {"pic_128", "https://p/7"}}, {{"photoURL", "https://p/7"}}},
        {"no picture flag", {{"uid", 7}, {"has_pic", 0}, {"pic_128", "https://p/7"}}, {{"photoURL", nullptr}}},
        {"place", {{"uid", 7}, {"location", {{"country", {{"name", "RU"}}}, {"city", {{"name", "Omsk"}}}}}},
         {{"country", "RU"}, {"city", "Omsk"}, {"uid", "7"}}},
    };
    for (const Case& c : cases) {
        const Json r = MmProxy::userRecord(c.user, 2026, 7, 14);
        for (const auto& [key, value] : c.expected.items()) {
            if (value.is_null()) EXPECT_FALSE(r.contains(key)) << c.what;
            else EXPECT_EQ(r.value(key, Json()), value) << c.what;
        }
    }
}

TEST(MmPageProxy, FriendsInSeveralListsReachTheGameOnceAndAnErrorKeepsWhatArrived) {
    // Takes the id as Json so that a test can pass a number or a text, including one that is no
    // id.
    auto user = [](Json id) { return Json{{"uid", id}, {"first_name", "A"}, {"last_name", "B"}}; };
    {
        MmRig rig;
        int deliveries = 0;
        Json list;
        rig.manager.requireAllFriends([&](const Json& l) {
            ++deliveries;
            list = l;
        });
        // The second argument tells whether the list is complete: false means that more will
        // follow, so the users are only gathered.
        rig.page.fire("mmFriendsGot", Json::array({Json::array({user(1)}), false}));
        rig.page.fire("mmFriendsGot", Json::array({Json::array({user(2), user("2; drop")}), false}));
        // Two parts have arrived by now, yet the caller must not have heard anything.
        EXPECT_EQ(deliveries, 0);
        rig.page.fire("mmFriendsGot", Json::array({Json::array({user(3)}), true}));
        // A list arriving after the complete one must not reach the callback again, nor add user 4
        // to what was delivered.
        rig.page.fire("mmFriendsGot", Json::array({Json::array({user(4)})}));
        EXPECT_EQ(deliveries, 1);
        ASSERT_EQ(list.size(), 3u) << "an id that is no id is left out";
        EXPECT_EQ(list[0]["name"], "A B");
        // The id was sent as the number 3 and comes out as text.
        EXPECT_EQ(list[2]["uid"], "3");
    }
    {
        MmRig rig;
        Json list;
        rig.manager.requireAppFriends([&](const Json& l) { list = l; });
        rig.page.fire("mmAppFriendsGot", Json::array({Json::array({user(1)}), false}));
        // An error after a first part ends the gathering, and the caller gets the one friend that
        // had arrived. The error's message is not passed on.
        rig.page.fire("mmAppFriendsGettingError", Json::array({{{"message", "x"}}}));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]["uid"], "1");
    }
    {
        MmRig rig;
        // Begins with an entry, so the empty array below shows that the error called back with no
        // friends and did not leave the caller waiting.
        Json list = Json::array({"untouched"});
        rig.manager.requireAllFriends([&](const Json& l) { list = l; });
        rig.page.fire("mmFriendsGettingError");
        EXPECT_EQ(list, Json::array());
    }
    {
        // A list that never ends is ended by the time-out with nothing lost silently.
        MmRig rig;
        // The placeholder entry must be replaced by user 1, which shows that the time-out
        // delivered the part gathered so far.
        Json list = Json::array({"untouched"});
        rig.manager.requireAllFriends([&](const Json& l) { list = l; });
        rig.page.fire("mmFriendsGot", Json::array({Json::array({user(1)}), false}));
        rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]["uid"], "1");
    }
}

TEST(MmPageProxy, TheWhatsNewAnswerGoesToAPendingStatusElseToThePost) {
    MmRig rig;
    std::vector<std::string> seen;
    // Post and status are answered through the same page callbacks, so the proxy has to know which
    // one is waiting. The first success goes to the status and uses it up; the next one, with no
    // status waiting, goes to the post.
    rig.manager.setStatus(Json{{"title", "T"}}, [&](bool ok) { seen.push_back(ok ? "status set" : "status refused"); });
    rig.page.fire("mmWhatsNewPostSucceeded");
    rig.manager.makePost(Json{{"title", "T"}}, "p", [&](bool ok) { seen.push_back(ok ? "posted" : "not posted"); });
    rig.page.fire("mmWhatsNewPostSucceeded");
    rig.manager.setStatus(Json{{"title", "T"}}, [&](bool ok) { seen.push_back(ok ? "status set" : "status refused"); });
    rig.page.fire("mmWhatsNewPostError");
    rig.manager.makePost(Json{{"title", "T"}}, "p", [&](bool ok) { seen.push_back(ok ? "posted" : "not posted"); });
    // A denial and an error both reach the caller as false; the status above got its false through
    // the error.
    rig.page.fire("mmWhatsNewPostDenied");
    EXPECT_EQ(seen, (std::vector<std::string>{"status set", "posted", "status refused", "not posted"}));
}

TEST(MmPageProxy, PageAnswersReachTheCaller) {
    MmRig rig;
    SocialIds got{"x"};
    SocialIds ids{"1", "2"};
    rig.manager.notifyFriends(Json{{"text", "hi"}}, ids, [&](const SocialIds& r) { got = r; });
    // Ids may come as text or as numbers and are handed on as text; "evil id" has no form of an id
    // and is left out.
    rig.page.fire("mmFriendsNotified", Json::array({Json::array({"1", 2, "evil id"})}));
    EXPECT_EQ(got, (SocialIds{"1", "2"}));
    rig.manager.inviteFriends("come", ids, [&](const SocialIds& r) { got = r; });
    // The page's answer to an invitation carries no ids here, so the caller gets an empty list.
    // `got` held two ids before, which proves that the callback ran.
    rig.page.fire("mmFriendsInvited");
    EXPECT_TRUE(got.empty());

    std::string payment;
    // Each call starts a new payment with all three callbacks, so every page answer below meets a
    // payment that is still open.
    auto pay = [&] {
        rig.manager.showPayment(Json{{"name", "N"}, {"code", 1}, {"price", 3}}, [&](const Json&) { payment = "paid"; },
                                [&] { payment = "denied"; }, [&](const Json& e) { payment = "error " + e.dump(); });
    };
    pay();
    rig.page.fire("mmPaymentSucceeded");
    EXPECT_EQ(payment, "paid");
    pay();
    rig.page.fire("mmPaymentDenied");
    EXPECT_EQ(payment, "denied");
    pay();
    // The page's error object reaches the caller unchanged, unlike in the Fs proxy test, where a
    // payment error ends as a denial.
    rig.page.fire("mmPaymentError", Json::array({{{"code", 5}}}));
    EXPECT_EQ(payment, R"(error {"code":5})");

    std::vector<bool> member;
    // A membership answer of 2 counts as a member and 0 does not. The null entry stands for an
    // answer without any argument, which also means no member.
    for (Json answer : {Json(2), Json(0), Json()}) {
        rig.manager.checkIsGroupMember("g", [&](bool m) { member.push_back(m); });
        rig.page.fire("mmIsMemberOfGroup", answer.is_null() ? Json::array() : Json::array({answer}));
    }
    EXPECT_EQ(member, (std::vector<bool>{true, false, false}));

    // The link is not built from the id: it stays empty until the page has been asked and has
    // answered.
    EXPECT_EQ(rig.manager.getProfileLink("42"), "");
    rig.manager.prepareProfileLink("42");
    rig.page.fire("mmUserProfileLinkGot", Json::array({{{"uid", "42"}, {"link", "https://my.example/u42"}}}));
    // Each answer is matched by the uid it carries, so this one, for a user nobody asked about,
    // must leave the link of 42 as it was.
    rig.page.fire("mmUserProfileLinkGot", Json::array({{{"uid", "43"}, {"link", "javascript:alert(1)"}}}));
    EXPECT_EQ(rig.manager.getProfileLink("42"), "https://my.example/u42");
    EXPECT_EQ(rig.manager.getProfileLink("43"), "") << "only a web address is kept";
}

TEST(MmPageProxy, TheLaunchHashSetsOnlyTheGamesOwnNames) {
    // `hash` is the page's part and `launch` the start parameters; both feed one record, while
    // `writes` holds only the values the proxy reports to set.
    struct Case {
        Json hash;  // what "mmHashRead" gives; null: it never came
        Json launch;
        Json record;
        Json writes;
    };
    // The hash is split at "eee": v_fromeee5 gives the name v_from and the value 5. Zeros before
    // the name are dropped, and a third piece such as the 6 is ignored. A name alone is recorded
    // as true but not written. Unknown names and a value with a line break leave nothing. The
    // `referer_id` becomes the record's `friendId` only if it is an id, and it is never among the
    // writes.
    const std::vector<Case> cases{
        {{{"hash", "v_fromeee5"}}, {{"referer_id", "77"}}, {{"v_from", "5"}, {"friendId", "77"}}, {{"v_from", "5"}}},
        {{{"hash", "00v_fromeee5eee6"}}, Json::object(), {{"v_from", "5"}}, {{"v_from", "5"}}},
        {{{"hash", "v_from"}}, Json::object(), {{"v_from", true}}, Json::object()},
        {{{"hash", "0012eee5"}}, Json::object(), Json::object(), Json::object()},
        {{{"hash", "api_servereeehttps://evil"}}, Json::object(), Json::object(), Json::object()},
        {{{"hash", "v_fromeeea\nb"}}, Json::object(), Json::object(), Json::object()},
        {nullptr, {{"referer_id", "77 OR 1=1"}}, Json::object(), Json::object()},
        {nullptr, Json::object(), Json::object(), Json::object()},
    };
    for (const Case& c : cases) {
        MmRig rig;
        // The hash must arrive before the parameters are parsed, since the record is built from
        // it. Where it never came, the callback still has to answer without any waiting.
        if (!c.hash.is_null()) rig.page.fire("mmHashRead", Json::array({c.hash}));
        Json records;
        rig.manager.parseNotificationParams(c.launch, [&](const Json& l) { records = l; });
        // The list holds exactly one record even when that record is empty, unlike the Fs proxy,
        // which gives no record for a launch without parameters.
        EXPECT_EQ(records, Json::array({c.record})) << c.hash << c.launch;
        EXPECT_EQ(rig.proxy->launchWrites(), c.writes) << c.hash;
    }
}

TEST(MmPageProxy, TheMoneyTakesTheRussianPluralWord) {
    MmRig rig;
    const std::string one = "мэйлик", few = "мэйлика", many = "мэйликов";
    // The last digit chooses the word, except that 11 and 112 take the "many" form although they
    // end in 1 and 2, because their last two digits are 11 and 12. So 21 takes the form of 1 and
    // 22 that of 2, while 0 goes with "many".
    const std::vector<std::pair<uint32_t, std::string>> cases{{1, one},  {2, few},   {5, many},  {11, many},
                                                             {21, one}, {22, few}, {112, many}, {0, many}};
    for (const auto& [price, word] : cases) EXPECT_EQ(rig.manager.getCurrencyForValue(price), word) << price;
    // The keys are sample amounts, one for each plural form, and must carry the same words that
    // `getCurrencyForValue` returns for 1, 2 and 5.
    EXPECT_EQ(MmProxy::currencyForms(), (Json{{"1", one}, {"2", few}, {"5", many}}));
    EXPECT_EQ(rig.manager.refPlaceContainerName(), "referer_type");
}

}  // namespace
