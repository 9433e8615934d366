// The standalone network and the manager's start-up chain over it.

#include <gtest/gtest.h>

#include "social/MobileSocialManager.h"
#include "social/StandaloneProxy.h"
#include "social/UIF.h"
#include "SocialTestSupport.h"

using namespace game;
using game::testing::MemorySave;
using game::testing::SocialNotificationsLog;
using runtime::Json;

namespace {

// Runs the manager on the "standalone" network from start-up through lookups, invitations, posts
// and payments. The fixture supplies the save, the coin and the log of posted notifications, and
// env() gives the manager references into the fixture, so a manager must not outlive it. Answers
// arrive inside the call that asks for them, which is why the tests check results straight away
// with no clock to move. The helper here reduces a friend list to its ids in delivery order, so
// comparisons cover order as well as membership; a user without an id gives an empty entry.
std::vector<std::string> uids(const Json& list) {
    std::vector<std::string> out;
    for (const auto& user : list) out.push_back(user.value(UIF::uid, ""));
    return out;
}

struct StandaloneFixture : ::testing::Test {
    MemorySave save;
    SocialNotificationsLog posted;
    bool heads = true;
    MobileSocialManager::Env env() {
        MobileSocialManager::Env e;
        e.network = "standalone";
        e.save = &save;
        // The assignment returns the new value: heads starts true, so the first toss gives false,
        // the second true, and so on. Neighbouring friends therefore get different genders without
        // any randomness.
        e.standaloneCoin = [this] { return heads = !heads; };
        e.contentHost = "https://cdn.test";
        return e;
    }
};

}  // namespace

TEST_F(StandaloneFixture, StartUpLogsInTheTestProfileAndDeliversBothFriendLists) {
    MobileSocialManager manager(Json::object(), env());
    std::vector<double> progress;
    // The listener is registered before init(), and the whole chain has run by the time init()
    // returns.
    manager.startLoading([&](ILoadableComponent* unit, double value) {
        EXPECT_EQ(unit, &manager);
        progress.push_back(value);
    });
    manager.init();

    // Comparing the full list also catches a step reported twice or out of order.
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
    EXPECT_TRUE(manager.fullyLoaded());
    EXPECT_TRUE(manager.isConnected());
    EXPECT_EQ(save.values[MobileSocialManager::WAS_LOGGED_IN], true);
    // Names are compared in posting order: the launch is parsed after the user is known and before
    // either friend list goes out.
    EXPECT_EQ(posted.names(), (std::vector<std::string>{"user", "parsed", "appFriends", "friends"}));

    const Json& user = *posted.last("user");
    EXPECT_EQ(user[UIF::uid], "26");
    EXPECT_EQ(user[UIF::firstName], "Tomek");
    EXPECT_EQ(user[UIF::lastName], "developer");
    EXPECT_EQ(user[UIF::currency], "RUB") << "the profile's own currency";
    EXPECT_EQ(manager.currency(), "USD") << "the network's currency";
    EXPECT_EQ(user[UIF::city], "Northbridge");
    // The player's picture and the friends' default one lie under different folders, but both are
    // prefixed with the contentHost from env().
    EXPECT_EQ(user[UIF::photoURL], "https://cdn.test/solitaire/pic/default_photo_128x128_man.jpg");

    // The friends who play and all friends: the two disjoint halves of 1 to 12,
    // each named after its id and given the default picture.
    const Json& app = *posted.last("appFriends");
    const Json& all = *posted.last("friends");
    EXPECT_EQ(uids(app), (std::vector<std::string>{"2", "4", "6", "8", "10", "12"}));
    EXPECT_EQ(uids(all), (std::vector<std::string>{"1", "3", "5", "7", "9", "11"}));
    EXPECT_EQ(app[0][UIF::name], "Vemorobot2");
    EXPECT_EQ(all[5][UIF::name], "Vemorobot11");
    EXPECT_EQ(all[0][UIF::photoURL], "https://cdn.test/plk/pic/avatar_default.png");
    // The coin alternates, so both genders appear.
    EXPECT_NE(app[0][UIF::gender], app[1][UIF::gender]);
}

TEST_F(StandaloneFixture, TheSuccessCallbackRunsBeforeTheFriendsAreAsked) {
    MobileSocialManager manager(Json::object(), env());
    // 99 is a count this login cannot reach, so a success callback that never ran fails the check
    // for 1 below.
    std::size_t friendNotesAtSuccess = 99;
    bool connectedAtSuccess = false;
    manager.connect(
        [&] {
            // State is sampled inside the callback because connect() goes on to post the friend
            // lists before it returns; afterwards the order could no longer be seen.
            connectedAtSuccess = manager.isConnected();
            friendNotesAtSuccess = posted.entries.size();
        },
        [] { FAIL() << "the standalone network always connects"; });
    EXPECT_TRUE(connectedAtSuccess);
    EXPECT_EQ(friendNotesAtSuccess, 1u) << "only the user record was posted when the caller heard of the login";
    EXPECT_EQ(posted.names().back(), "friends");
}

TEST_F(StandaloneFixture, LookupsInvitationsAndRequestsAnswerAsTheTestNetworkDoes) {
    MobileSocialManager manager(Json::object(), env());
    Json record;
    manager.requestUserData("77", [&](const Json& r) { record = r; });
    EXPECT_EQ(record["socialId"], "77");
    EXPECT_FALSE(record.contains(UIF::uid)) << "the looked-up record keys its id as socialId";
    EXPECT_EQ(record[UIF::name], "Vemorobot77");
    EXPECT_EQ(record[UIF::photoURL], "https://cdn.test/plk/pic/totem_reward_icon.png");

    // Nobody is ever invited or reached; an invitation addresses one friend at most.
    SocialIds invite{"1", "3", "5"};
    // An optional separates "answered with an empty list" from "never answered", which a plain
    // list could not do.
    std::optional<SocialIds> invited, reached;
    manager.inviteFriends("come", invite, [&](const SocialIds& r) { invited = r; });
    // inviteFriends shortens the caller's own list in place: {"1", "3", "5"} becomes {"1"}. A
    // caller that needs the full list afterwards must keep a copy.
    EXPECT_EQ(invite, SocialIds{"1"});
    SocialIds gift{"2"};
    manager.notifyRequest("a life", gift, "sent_life", [&](const SocialIds& r) { reached = r; });
    // Stops the test here if an answer is missing, since reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(invited && reached);
    EXPECT_TRUE(invited->empty());
    EXPECT_TRUE(reached->empty());
    EXPECT_EQ(manager.maxNotifyFriendsCount(), 26u);
    EXPECT_EQ(manager.refPlaceContainerName(), "standalone_source");
}

TEST_F(StandaloneFixture, PostsAndPaymentsOfTheMobilePathAnswerFalseAtOnce) {
    MobileSocialManager manager(Json::object(), env());
    std::vector<bool> answers;
    auto keep = [&](bool ok) { answers.push_back(ok); };
    manager.makeIslandUnlockedPost(2, keep);
    manager.makeFriendAheadedScorePost("Ola", 5, keep);
    manager.makeFriendAheadedLevelPost("Ola", 5, keep);
    manager.showPaymentFromSource(Json::object(), keep);
    // Four entries also show that no callback was dropped or run twice.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
}

TEST(MobileSocialManagerRecord, NamesLoseQuotesAndBackslashesWhileTheCityKeepsItsBackslashes) {
    MobileSocialManager::Env env;
    env.network = "standalone";
    env.contentHost = "https://cdn.test";
    MobileSocialManager manager(Json::object(), env);
    // With the C++ escapes resolved, the first name is O'"Ne\il and becomes ONeil, while the city
    // Ne'w \York" loses its quotes but keeps the backslash.
    const Json clean = manager.cleanUserRecord(Json{{UIF::firstName, "O'\"Ne\\il"},
                                                    {UIF::lastName, "\"Smith\""},
                                                    {UIF::city, "Ne'w \\York\""},
                                                    {UIF::country, "\"UK'"},
                                                    {UIF::gender, UIF::female}});
    EXPECT_EQ(clean[UIF::firstName], "ONeil");
    EXPECT_EQ(clean[UIF::lastName], "Smith");
    EXPECT_EQ(clean[UIF::city], "New \\York");
    EXPECT_EQ(clean[UIF::country], "UK");
    // The record has no picture, so cleaning fills in the default one; the female gender does not
    // change which one is used.
    EXPECT_EQ(clean[UIF::photoURL], "https://cdn.test/plk/pic/avatar_default.png");
    // Absent and empty fields stay as they are.
    const Json bare = manager.cleanUserRecord(Json{{UIF::firstName, ""}});
    EXPECT_EQ(bare[UIF::firstName], "");
    EXPECT_FALSE(bare.contains(UIF::lastName));
}
