// The mobile network's path: the manager over the network's proxy over the SDK
// strategy over the scripted SDK.

#include <gtest/gtest.h>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"
#include "social/MobileSocialManager.h"
#include "social/UIF.h"
#include "social/facebook/FbMobileProxy.h"
#include "social/facebook/MobileFacebookManager.h"
#include "social/facebook/ScriptedFacebookSdk.h"
#include "SocialTestSupport.h"

using namespace game;
using game::testing::MemorySave;
using game::testing::SocialNotificationsLog;
using runtime::Json;
using Outcome = IFacebookSdk::LoginOutcome;

namespace {

// The tests compare whole messages built from these texts. viral_connection_error has a gap {0}
// that viral_to_fb fills, so a failed login reads "Could not connect to the network". A change of
// wording here has to be repeated in the expectations below.
const char* const kStrings = R"({"loc": {
  "lang": {"en": "en"},
  "alert_dialog_warning": {"en": "Warning"},
  "viral_missed_token_alert": {"en": "Your login is gone. Log in again?"},
  "viral_connection_error": {"en": "Could not connect to {0}"},
  "viral_to_fb": {"en": "the network"},
  "viral_connection_error_abstract": {"en": "Could not connect"}
}})";

Json user(const std::string& id, const std::string& name) {
    return Json{{"id", id}, {"name", name}, {"picture", {{"data", {{"url", "https://pic/" + id}}}}}};
}

// A page of friends `from` up to `to` (exclusive), with a cursor when more follow.
Json page(int from, int to, int total) {
    // Starting from an array keeps "data" an array even for an empty range; a default Json would
    // stay null.
    Json data = Json::array();
    for (int i = from; i < to; ++i) data.push_back(user(std::to_string(i), "F" + std::to_string(i)));
    Json answer{{"data", data}};
    // The cursor names the first user of the following page: page(0, 250, 600) says "c250", while
    // page(500, 600, 600) has no "paging" at all, which is how a reader learns that the list has
    // ended.
    if (to < total) answer["paging"] = {{"next", "more"}, {"cursors", {{"after", "c" + std::to_string(to)}}}};
    return answer;
}

MobileFacebookManager::Settings settings() {
    MobileFacebookManager::Settings s;
    s.appId = "app-key";
    return s;
}

// rfind with position 0 can match only at the very beginning, so the rest of the text is not
// searched.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A question is kept with both of its callbacks, so a test decides when and how it is answered by
// calling yes or no itself.
struct Question {
    std::string title, text;
    std::function<void()> yes, no;
};

// The constructor only sets the texts and the scripted network. A test then adjusts the script,
// calls start() to build the objects and manager->init() to begin the start-up. What the test
// wants the SDK to do at init has to be in the script before that call.
struct MobilePath : ::testing::Test {
    runtime::ManualClock clock;
    // Timers read the manual clock, so the clock is declared first. A time limit passes only when
    // a test advances the clock and then calls timers.update().
    runtime::Timers timers{clock};
    ScriptedFacebookSdk sdk;
    MemorySave save;
    SocialNotificationsLog posted;
    std::vector<Question> questions;
    std::unique_ptr<MobileFacebookManager> facebook;
    std::unique_ptr<MobileSocialManager> manager;
    // Holds every value the loading reported, in order: 0.5 and 1.0 for a start-up with a login,
    // 1.0 alone for one that ends logged out.
    std::vector<double> progress;

    MobilePath() {
        Localization::init(std::make_shared<LocProvider>(kStrings, "test strings"), VLocale::EN);
        // Answers by path; a path not named here gets a null Json. Some tests put their own
        // function in its place.
        sdk.script().graph = [](const std::string& path, const Json& params) -> Json {
            if (path == "/me") {
                // The network gives what was asked for.
                Json me{{"id", "500"}, {"first_name", "Ada"}, {"last_name", "L"}, {"gender", "female"}, {"locale", "en_GB"}};
                // The e-mail is added only when "fields" names it, so a test that finds none in
                // the record knows it was not requested. The profile also lacks a picture and a
                // currency, which is what brings out the defaults checked in the first test.
                if (params.value("fields", "").find("email") != std::string::npos) me["email"] = "ada@example.test";
                return me;
            }
            // Compared by prefix because the paths of friend lists carry a query, such as
            // "?fields=...&limit=250".
            if (startsWith(path, "/me/friends")) return Json{{"data", {user("2", "Bo")}}};
            if (startsWith(path, "/me/invitable_friends")) return Json{{"data", {user("3", "Cy")}}};
            return Json();
        };
    }
    ~MobilePath() override {
        // The manager holds plain pointers to the strategy, so it goes first. Members would
        // otherwise be destroyed only after this body, when the texts are already reset.
        manager.reset();
        facebook.reset();
        Localization::reset();
    }

    void start() {
        facebook = std::make_unique<MobileFacebookManager>(sdk, timers, settings());
        MobileSocialManager::Env env;
        env.network = "fb";
        env.save = &save;
        // One object serves as both login strategy and event log, so calls of both kinds meet the
        // same wait for the SDK.
        env.strategy = facebook.get();
        env.appEvents = facebook.get();
        env.contentHost = "https://cdn.test";
        // Nothing is answered here. The loading stays where it is until the test calls one of the
        // stored callbacks.
        env.askQuestion = [this](const std::string& title, const std::string& text, std::function<void()> yes,
                                 std::function<void()> no) { questions.push_back({title, text, yes, no}); };
        manager = std::make_unique<MobileSocialManager>(Json::object(), env);
        manager->startLoading([this](ILoadableComponent*, double value) { progress.push_back(value); });
    }

    std::vector<std::string> graphPaths() const {
        std::vector<std::string> out;
        for (const auto& call : sdk.graphCalls()) out.push_back(call.path);
        return out;
    }
};

}  // namespace

TEST_F(MobilePath, ASavedLoginConnectsAndPostsTheUserThenBothFriendLists) {
    // A saved token is given as the list of permissions it grants; init() then connects without a
    // login request.
    sdk.script().savedToken = std::vector<std::string>{"user_friends", "email"};
    start();
    manager->init();
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
    EXPECT_TRUE(manager->isConnected());
    // The whole sequence is compared, so a notification that is missing, repeated or out of turn
    // fails the test.
    EXPECT_EQ(posted.names(), (std::vector<std::string>{"user", "parsed", "appFriends", "friends"}));
    const Json& me = *posted.last("user");
    EXPECT_EQ(me[UIF::uid], "500");
    EXPECT_EQ(me[UIF::email], "ada@example.test");
    EXPECT_EQ(me[UIF::currency], "USD") << "a profile without a currency counts as dollars";
    EXPECT_EQ(me["currency_exchange_factor"], 1);
    EXPECT_EQ(me[UIF::photoURL], "https://cdn.test/plk/pic/avatar_default.png") << "no picture: the default";
    EXPECT_EQ(*posted.last("parsed"), Json::array());
    // All friends: the invitable ones followed by the friends who play.
    const Json& all = *posted.last("friends");
    // Asserted before the indexing below. The fixture gives Cy (3) as invitable and Bo (2) as a
    // playing friend, hence 3 and then 2.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0][UIF::uid], "3");
    EXPECT_EQ(all[1][UIF::uid], "2");
    EXPECT_EQ(all[1][UIF::photoURL], "https://pic/2");
}

TEST_F(MobilePath, FieldsAndFriendListsFollowTheTokensPermissions) {
    // Friends but no e-mail: the profile is asked without "email".
    sdk.script().savedToken = std::vector<std::string>{"user_friends"};
    start();
    manager->init();
    ASSERT_FALSE(sdk.graphCalls().empty());
    EXPECT_EQ(sdk.graphCalls()[0].params["fields"], "id,first_name,last_name,gender,currency,locale,"
                                                     "picture.width(100).height(100)");
    EXPECT_FALSE(posted.last("user")->contains(UIF::email));

    // No friends granted: both lists are empty without a request.
    manager->disconnect();
    // The second init() of the same manager takes its fields and lists from this token, so nothing
    // may be kept from the permissions of the first one.
    sdk.script().savedToken = std::vector<std::string>{"email"};
    // The SDK's call log covers both start-ups, so the second one is measured from this count.
    const std::size_t before = sdk.graphCalls().size();
    manager->init();
    EXPECT_EQ(sdk.graphCalls().size(), before + 1) << "only the profile is asked";
    EXPECT_EQ(sdk.graphCalls().back().params["fields"], "id,first_name,last_name,gender,currency,locale,"
                                                        "picture.width(100).height(100),email");
    // The first start-up posted lists with friends in them, so an empty list here can only come
    // from the second. Listeners are told even when no request was made.
    EXPECT_EQ(*posted.last("appFriends"), Json::array());
    EXPECT_EQ(*posted.last("friends"), Json::array());
}

TEST_F(MobilePath, CallsBeforeTheSdkIsReadyWaitAndRunInOrderOnceItIs) {
    sdk.script().holdInit = true;
    sdk.script().savedToken = std::vector<std::string>{"user_friends", "email"};
    start();
    // Logged before the manager starts, and "second" after it, so the queue holds events on both
    // sides of the login work.
    facebook->logCustomEvent("first", Json{{"n", 2.5}});
    manager->init();
    facebook->logCustomEvent("second", Json::object());
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(sdk.graphCalls().empty());
    EXPECT_TRUE(sdk.events().empty());

    sdk.reportInit();
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
    ASSERT_EQ(sdk.events().size(), 2u);
    EXPECT_EQ(sdk.events()[0].name, "first");
    // 2.5 goes out as 3, so the value is rounded; cutting it off would give 2.
    EXPECT_EQ(sdk.events()[0].parameters["n"], 3) << "numbers go out as whole numbers";
    EXPECT_EQ(sdk.events()[1].name, "second");
    // A value of another kind is refused before anything is queued.
    EXPECT_THROW(facebook->logCustomEvent("bad", Json{{"list", {1, 2}}}), std::invalid_argument);
    EXPECT_EQ(sdk.events().size(), 2u);
}

TEST_F(MobilePath, AnSdkThatNeverStartsEndsTheStartUpAsLoggedOutAtItsTimeLimit) {
    sdk.script().holdInit = true;
    sdk.script().savedToken = std::vector<std::string>{"user_friends"};
    start();
    manager->init();
    // One millisecond short of the limit nothing may happen; the next advance lands exactly on it,
    // so the limit itself already counts as passed.
    clock.advance(MobileFacebookManager::INIT_TIME_LIMIT_MS - 1);
    timers.update();
    EXPECT_TRUE(progress.empty());
    clock.advance(1);
    timers.update();
    // Never logged in before: logged out at once, the loading goes on.
    EXPECT_EQ(progress, std::vector<double>{1.0});
    // The saved token is of no help because the SDK never became ready to report it. The save
    // holds no WAS_LOGGED_IN either, so no question is asked.
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(posted.names(), std::vector<std::string>{"disconnect"});
    EXPECT_TRUE(facebook->initFailed());
    // Later calls fail at once instead of waiting.
    bool failed = false;
    facebook->connect({}, [](const std::vector<std::string>&) {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
}

TEST_F(MobilePath, ALostLoginAsksWhetherToLogInAgain) {
    // A remembered login with no saved token is the state that brings up the question; the script
    // leaves savedToken unset.
    save.values[MobileSocialManager::WAS_LOGGED_IN] = true;
    sdk.script().login = Outcome{Outcome::Kind::Success, {"user_friends", "email"}, nullptr};
    start();
    manager->init();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Warning");
    EXPECT_EQ(questions[0].text, "Your login is gone. Log in again?");
    EXPECT_TRUE(progress.empty()) << "the loading waits for the answer";

    questions[0].yes();
    // Agreeing makes exactly one login request, for both permissions at once.
    EXPECT_EQ(sdk.loginRequests(), (std::vector<std::vector<std::string>>{{"user_friends", "email"}}));
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(progress.back(), 1.0);
}

TEST_F(MobilePath, RefusingTheQuestionLogsOutAndForgetsTheLogin) {
    save.values[MobileSocialManager::WAS_LOGGED_IN] = true;
    start();
    manager->init();
    ASSERT_EQ(questions.size(), 1u);
    questions[0].no();
    EXPECT_FALSE(manager->isConnected());
    // The flag that raised the question is cleared by the refusal, and the loading completes
    // without the 0.5 step.
    EXPECT_EQ(save.values[MobileSocialManager::WAS_LOGGED_IN], false);
    EXPECT_EQ(progress, std::vector<double>{1.0});
    EXPECT_EQ(posted.names(), std::vector<std::string>{"disconnect"});
}

TEST_F(MobilePath, ADeclinedLoginShowsNoMessageAndAFailedOneTheNetworksMessage) {
    struct Case {
        Outcome outcome;
        Json message;
    };
    // Both outcomes post "error", but a cancelled login carries null instead of a text. The SDK's
    // own word "broken" is not passed on; the localized message takes its place.
    const std::vector<Case> cases{{Outcome{Outcome::Kind::Cancelled, {}, nullptr}, nullptr},
                                  {Outcome{Outcome::Kind::Failed, {}, "broken"}, "Could not connect to the network"}};
    start();
    for (const Case& c : cases) {
        sdk.script().login = c.outcome;
        bool failed = false;
        manager->connect([] { FAIL() << "no login here"; }, [&] { failed = true; });
        EXPECT_TRUE(failed);
        // Checked for null first, since the next line dereferences it.
        ASSERT_NE(posted.last("error"), nullptr);
        EXPECT_EQ(*posted.last("error"), c.message);
        // Without this the second case could be met by the notification of the first.
        posted.entries.clear();
    }
}

TEST_F(MobilePath, EqualLookupsInFlightShareOneGraphRequest) {
    // Answers are held so that the first lookup is still open when the second begins; otherwise
    // there would be nothing to share.
    sdk.script().holdGraphAnswers = true;
    sdk.script().graph = [](const std::string& path, const Json&) {
        return path == "/9" ? user("9", "Nia") : Json();
    };
    start();
    std::vector<std::string> got;
    // Used for success and failure alike, so whichever callback runs leaves a trace in the list.
    auto keep = [&](const Json& u) { got.push_back(u.value("name", "")); };
    facebook->getUser("9", FbMobileProxy::userFields(), keep, keep);
    facebook->getUser("9", FbMobileProxy::userFields(), keep, keep);
    EXPECT_EQ(sdk.graphCalls().size(), 1u);
    sdk.releaseGraphAnswers();
    EXPECT_EQ(got, (std::vector<std::string>{"Nia", "Nia"}));
    EXPECT_EQ(facebook->requestsInFlight(), 0u);
}

TEST_F(MobilePath, FriendsAreReadInPagesAndABrokenPageKeepsWhatWasRead) {
    struct Case {
        bool thirdPageFails;
        std::size_t expected;
    };
    // The whole list is 250 + 250 + 100 = 600 users; when the third page breaks, the first two
    // remain, 500.
    for (const Case& c : {Case{false, 600}, Case{true, 500}}) {
        // Each case has its own SDK, so its log holds the calls of that case alone.
        ScriptedFacebookSdk paged;
        paged.script().graph = [c](const std::string& path, const Json&) -> Json {
            // The cursor in the path picks the page, which proves that the strategy sends back the
            // "after" value it was given.
            if (path.find("&after=c500") != std::string::npos) return c.thirdPageFails ? Json{{"error", "boom"}} : page(500, 600, 600);
            if (path.find("&after=c250") != std::string::npos) return page(250, 500, 600);
            return page(0, 250, 600);
        };
        MobileFacebookManager strategy(paged, timers, settings());
        Json friends;
        // The failure callback is null: a broken page still ends in the success callback, with the
        // shorter list.
        strategy.getInvitableFriends(FbMobileProxy::userFields(), [&](const Json& list) { friends = list; }, nullptr);
        // Three requests in both cases, so a failed page is not asked for again.
        ASSERT_EQ(paged.graphCalls().size(), 3u);
        EXPECT_EQ(paged.graphCalls()[0].path,
                  "/me/invitable_friends?fields=id,name,picture.width(100).height(100)&limit=250");
        EXPECT_EQ(paged.graphCalls()[2].path,
                  "/me/invitable_friends?fields=id,name,picture.width(100).height(100)&after=c500&limit=250");
        EXPECT_EQ(friends.size(), c.expected);
    }
}

TEST_F(MobilePath, ARequestCarriesTheSendersIdAndTheMessageWithoutQuotes) {
    sdk.script().savedToken = std::vector<std::string>{"user_friends"};
    sdk.script().gameRequestAnswer = Json{{"to", {"2", "3"}}};
    start();
    manager->init();
    SocialIds friends{"2", "3"};
    SocialIds reached;
    manager->notifyRequest("Take \"this\" life", friends, "life_request", [&](const SocialIds& r) { reached = r; });
    ASSERT_EQ(sdk.gameRequests().size(), 1u);
    EXPECT_EQ(sdk.gameRequests()[0].message, "Take this life");
    // friendId is the sender's id from "/me", so the manager has to be connected before it can
    // build this text.
    EXPECT_EQ(sdk.gameRequests()[0].data, "v_source=came_from_request,v_type=life_request,friendId=500");
    EXPECT_EQ(reached, (SocialIds{"2", "3"}));
}

TEST_F(MobilePath, ALookedUpUserThatNamesAnotherIdIsNotTakenForTheOneAsked) {
    // The answer for "/7" carries id 8, and every other path gets null, which stands for a failed
    // lookup.
    sdk.script().graph = [](const std::string& path, const Json&) {
        return path == "/7" ? user("8", "Impostor") : Json();
    };
    start();
    Json got;
    manager->requestUserData("7", [&](const Json& r) { got = r; });
    // The id is the one asked for and the name is empty: nothing of the mismatched answer is taken
    // over.
    EXPECT_EQ(got[UIF::uid], "7");
    EXPECT_EQ(got[UIF::name], "");
    // A failed lookup is answered with the bare record too, never left waiting.
    Json missing;
    manager->requestUserData("404", [&](const Json& r) { missing = r; });
    EXPECT_EQ(missing[UIF::uid], "404");
}
