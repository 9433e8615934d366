// The friends' mail against a scripted server and a scripted social network:
// asking friends within the network's notify limit, a life sent to a friend who
// asked for one going out as the request's confirmation, the big-reward limit,
// and a take that the server refuses leaving the gift takeable.
#include <gtest/gtest.h>

#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendMailProxy.h"
#include "configuration/Constants.h"
#include "dialogs/rewards/RewardsService.h"

using namespace game;
using runtime::Json;

namespace {

// Runs the service against scripted outsides and reads the results back from what it sent,
// notified and asked. The constructor connects a real BackendServer over a scripted connection
// that answers at once, then switches the connection to held answers, so a test can look at the
// state between a command and its answer before calling deliver(). The callbacks that make() hands
// to the service read the fixture's members when they are called, so changing lives, answerYes or
// answers in the middle of a test takes effect without building a new service. Constants is shared
// by the whole process and is therefore reset on both sides of a test.
class RewardsServiceTest : public ::testing::Test {
protected:
    RewardsServiceTest() {
        Constants::reset();
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The raw pointer has to be taken before the move into the server below empties
        // `scripted`. The server owns the connection from then on, so this pointer is good only
        // while the server lives.
        connection = scripted.get();
        connection->answerAtOnce = true;
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        // The answer is looked up by event when the handler runs, so a test changes the outcome by
        // assigning to answers before the take. Capturing the const char* by value is enough
        // because it points to a string literal.
        for (const char* event : {"take_reward", "confirm_life", "confirm_coins"})
            connection->on("mail", event, [this, event](const BackendMessage&) { return BackendResponse(answers[event]); });
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        connection->answerAtOnce = false;
    }
    ~RewardsServiceTest() override { Constants::reset(); }

    // A service of the given game; the network reports as notified the first
    // `reach` ids it is given (all when none is set).
    std::unique_ptr<RewardsService> make(bool coinsGame, std::optional<std::size_t> reach = std::nullopt) {
        // The callbacks hold `this`, so a service must not outlive its fixture; the tests keep it
        // in a local variable. Only reach is captured by value and stays fixed for the life of the
        // service.
        RewardsService::Env env;
        env.coinsGame = coinsGame;
        env.mail = [this] { return server->getProxyByClass<BackendMailProxy>(); };
        env.maxNotifyFriendsCount = [] { return 26u; };
        env.livesCount = [this] { return lives; };
        // The ids are recorded as received, before the cut: with 26 ids and a reach of 20,
        // notified holds 26 and done gets 20. The cut is made on a copy because ids is the
        // caller's own list. The size check keeps resize from padding a shorter list with empty
        // ids. done runs before notify returns, so a test needs no waiting.
        env.notify = [this, reach](const std::string&, RewardsService::Ids& ids, const std::string& type,
                                   RewardsService::IdsCallback done) {
            notified.push_back({type, ids});
            RewardsService::Ids reported = ids;
            if (reach && reported.size() > *reach) reported.resize(*reach);
            done(reported);
        };
        // The question is answered on the spot according to answerYes, and an empty handler is
        // skipped.
        env.askQuestion = [this](const std::string&, const std::string& text, bool, RewardsService::Handler yes,
                                 RewardsService::Handler no) {
            questions.push_back(text);
            if (answerYes && yes) yes();
            if (!answerYes && no) no();
        };
        return std::make_unique<RewardsService>(env);
    }
    std::vector<BackendMessage> sent(const char* event) const { return connection->sentWith("mail", event); }

    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    // Every take and confirmation is accepted by default with an empty data object. A test
    // replaces an entry with an error object to have the server refuse.
    std::map<std::string, Json> answers{{"take_reward", {{"data", Json::object()}}},
                                        {"confirm_life", {{"data", Json::object()}}},
                                        {"confirm_coins", {{"data", Json::object()}}}};
    std::vector<std::pair<std::string, RewardsService::Ids>> notified;
    std::vector<std::string> questions;
    int32_t lives = 3;
    bool answerYes = true;
};

// Ids count from 1, so friends(3) gives f1, f2 and f3. The number in the last id equals the count,
// which the check of the last id sent relies on.
RewardsService::Ids friends(int count) {
    RewardsService::Ids ids;
    for (int i = 1; i <= count; ++i) ids.push_back("f" + std::to_string(i));
    return ids;
}

}  // namespace

TEST_F(RewardsServiceTest, AskingFortyFriendsReachesTheFirstTwentySixAndRecordsOnlyThoseNotified) {
    struct Case {
        const char* name;
        bool coinsGame;
        std::optional<std::size_t> reach;
        std::size_t recorded;
        const char* event;
        const char* notifyType;
        const char* recordType;
    };
    // The network and the records name a life request differently: the notification goes out as
    // life_request while the record says ask_life. For coins both use big_request.
    for (const Case& c : {Case{"coins, all notified", true, std::nullopt, 26, "ask_coins", "big_request", "big_request"},
                          Case{"coins, 20 notified", true, 20, 20, "ask_coins", "big_request", "big_request"},
                          Case{"lives, all notified", false, std::nullopt, 26, "ask_life", "life_request", "ask_life"}}) {
        SCOPED_TRACE(c.name);
        notified.clear();
        // The first two cases both send ask_coins over the same connection, so the second starts
        // with one command already there. Only the growth by one belongs to the current case.
        const std::size_t before = sent(c.event).size();
        auto rewards = make(c.coinsGame, c.reach);
        RewardsService::Ids ids = friends(40);
        RewardsService::Ids asked;
        rewards->askFriends(ids, [&](const RewardsService::Ids& got) { asked = got; });
        // The cut does not depend on how many were notified: with a reach of 20 the caller's list
        // still ends up with 26 ids.
        EXPECT_EQ(ids, friends(26)) << "the caller's list is cut to the network's limit";
        ASSERT_EQ(notified.size(), 1u);
        EXPECT_EQ(notified[0].first, c.notifyType);
        EXPECT_EQ(notified[0].second.size(), 26u);
        EXPECT_EQ(asked.size(), c.recorded);
        // No answer has been delivered at this point, so the requests are recorded on the
        // network's report alone, without waiting for the server.
        ASSERT_EQ(rewards->requestsFromUser().size(), c.recorded);
        EXPECT_EQ(rewards->requestsFromUser()[0], (Json{{"to_user", "f1"}, {"type", c.recordType}}));
        const auto commands = sent(c.event);
        ASSERT_EQ(commands.size(), before + 1);
        EXPECT_EQ(commands.back().data()["friendIds"].size(), c.recorded);
        EXPECT_EQ(commands.back().data()["friendIds"].back(), "f" + std::to_string(c.recorded));
    }
}

TEST_F(RewardsServiceTest, ALifeSentToAFriendWhoAskedForOneGoesOutAsTheConfirmation) {
    auto rewards = make(false);
    // The first argument holds the requests friends made to the user. The later tests pass the
    // received gifts as the third.
    rewards->update(Json::array({{{"from_user", "7"}, {"type", "ask_life"}, {"timestamp", 100}}}), nullptr, nullptr);
    EXPECT_TRUE(rewards->isSendToFriendAvailable("7"));
    rewards->sendToFriends({"7"});
    const auto confirmations = sent("confirm_life");
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].data(), (Json{{"friendId", "7"}}));
    EXPECT_TRUE(sent("send_life").empty()) << "the friend's request is answered, not sent a new life";
    EXPECT_TRUE(notified.empty()) << "off Facebook a confirmation sends no social request";
    // The request moves from the open list to the confirmed one as soon as the command is sent,
    // before any answer is delivered.
    EXPECT_TRUE(rewards->requestsToUser().empty());
    EXPECT_EQ(rewards->confirmedRequestsToUser().size(), 1u);
    EXPECT_FALSE(rewards->isSendToFriendAvailable("7")) << "the friend has had the life asked for";

    // A friend who did not ask gets a life of its own.
    rewards->sendToFriends({"8"});
    ASSERT_EQ(sent("send_life").size(), 1u);
    EXPECT_EQ(sent("send_life")[0].data()["friendIds"], Json::array({"8"}));
    EXPECT_EQ(sent("confirm_life").size(), 1u);
    EXPECT_FALSE(rewards->isSendToFriendAvailable("8"));
    // Sending again to friends all sent already notifies and sends nothing.
    rewards->sendToFriends({"8"});
    EXPECT_EQ(sent("send_life").size(), 1u);
    // The single entry comes from the first send to friend 8. The confirmation to 7 and the
    // repeated send to 8 added none.
    EXPECT_EQ(notified.size(), 1u);
}

TEST_F(RewardsServiceTest, TheBigRewardLimitCountsUntakenBigGiftsAndTakenLives) {
    Constants::init({{"max_big_rewards_count_per_expiration_time", 10}});
    auto rewards = make(true);
    // The gifts of one group share sender and type, so a rising timestamp is what tells them
    // apart.
    auto list = [](int untakenBig, int takenBig, int untakenLives, int takenLives) {
        Json all = Json::array();
        int t = 0;
        for (int i = 0; i < untakenBig; ++i) all.push_back({{"from_user", "b"}, {"type", "big_request"}, {"timestamp", ++t}});
        for (int i = 0; i < takenBig; ++i)
            all.push_back({{"from_user", "b"}, {"type", "big_request"}, {"taken", 1}, {"timestamp", ++t}});
        for (int i = 0; i < untakenLives; ++i) all.push_back({{"from_user", "l"}, {"type", "life_reward"}, {"timestamp", ++t}});
        for (int i = 0; i < takenLives; ++i)
            all.push_back({{"from_user", "l"}, {"type", "life_reward"}, {"taken", 1}, {"timestamp", ++t}});
        return all;
    };
    struct Case {
        int untakenBig, takenBig, untakenLives, takenLives;
        bool reached;
    };
    // With a limit of 10, big gifts count whether taken or not (5 + 5 reaches it), while a life
    // counts once it is taken: 9 big and 1 taken life reach it, 9 big and 5 untaken lives stay at
    // 9.
    for (const Case& c : {Case{10, 0, 0, 0, true}, Case{9, 0, 0, 0, false}, Case{5, 5, 0, 0, true},
                          Case{9, 0, 0, 1, true}, Case{9, 0, 5, 0, false}}) {
        // One service runs through all the cases, so update has to replace the gift list. If it
        // added to it, the case of 9 would still hold the 10 before it.
        rewards->update(nullptr, nullptr, list(c.untakenBig, c.takenBig, c.untakenLives, c.takenLives));
        EXPECT_EQ(rewards->isBigRewardLimitReached(), c.reached)
            << c.untakenBig << " untaken and " << c.takenBig << " taken big gifts, " << c.untakenLives << " untaken and "
            << c.takenLives << " taken lives";
    }
}

TEST_F(RewardsServiceTest, ATakeTheServerRefusesLeavesTheGiftTakeable) {
    auto rewards = make(true);
    // The two gifts differ in how they say untaken: this one has no mark at all, the other carries
    // an explicit false. Whole records are compared after a refusal, so the mark must go back to
    // exactly what it was, absent or false.
    const Json gift{{"from_user", "5"}, {"type", "small_request"}, {"timestamp", 42}};
    const Json other{{"from_user", "6"}, {"type", "big_request"}, {"timestamp", 43}, {"taken", false}};
    rewards->update(nullptr, nullptr, Json::array({gift, other}));
    answers["take_reward"] = Json{{"error", {{"message", BackendMailProxy::NO_SUCH_REWARD}}}};
    int failed = 0, taken = 0;
    rewards->confirmReward(gift, [&] { ++taken; }, [&] { ++failed; });
    // The service marks its own copy in rewards(). The gift passed in is const and keeps its first
    // form, so it can serve as the expected value later.
    EXPECT_TRUE(RewardsService::isTaken(rewards->rewards()[0])) << "marked taken while the server answers";
    ASSERT_EQ(sent("take_reward").size(), 1u);
    EXPECT_EQ(sent("take_reward")[0].data(), (Json{{"friendId", "5"}, {"type", "small_request"}}));
    connection->deliver();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(rewards->rewards()[0], gift) << "the refused gift is as it was, untaken";

    // It can be taken again, and a take the server accepts keeps its mark.
    answers["take_reward"] = Json{{"data", Json::object()}};
    rewards->confirmReward(gift, [&] { ++taken; }, [&] { ++failed; });
    connection->deliver();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(sent("take_reward").size(), 2u);
    EXPECT_TRUE(RewardsService::isTaken(rewards->rewards()[0]));

    // A refused gift whose mark was false before gets false back.
    answers["take_reward"] = Json{{"error", {{"message", BackendMailProxy::NO_SUCH_REWARD}}}};
    rewards->confirmReward(other, nullptr, [&] { ++failed; });
    connection->deliver();
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(rewards->rewards()[1], other);
}

TEST_F(RewardsServiceTest, ALifeAtFullLivesIsTakenOnlyAfterTheQuestion) {
    Constants::init({{"max_lives_count", 5}});
    auto rewards = make(false);
    const Json life{{"from_user", "0"}, {"type", "one_life_totem_reward"}, {"timestamp", 1}};
    rewards->update(nullptr, nullptr, Json::array({life}));
    lives = 5;
    answerYes = false;
    int failed = 0;
    // At 5 of 5 lives one more would exceed the maximum, so the question comes first. A no runs
    // the failure callback, sends no command and leaves the gift unmarked.
    rewards->confirmReward(life, nullptr, [&] { ++failed; });
    EXPECT_EQ(questions, std::vector<std::string>{"inbox_max_lives"});
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(sent("take_reward").empty());
    EXPECT_FALSE(RewardsService::isTaken(rewards->rewards()[0]));
    answerYes = true;
    rewards->confirmReward(life, nullptr, nullptr);
    EXPECT_EQ(sent("take_reward").size(), 1u);
    // Three lives and two untaken gifts stay within five: no question.
    questions.clear();
    lives = 3;
    // The update brings the life back without its mark, so both gifts are untaken again. 3 lives
    // and 2 gifts make exactly 5, which does not yet exceed the maximum.
    rewards->update(nullptr, nullptr, Json::array({life, {{"from_user", "2"}, {"type", "life_reward"}, {"timestamp", 2}}}));
    rewards->takeAllRewards(nullptr, nullptr);
    EXPECT_TRUE(questions.empty());
    // Both gifts go out in one command of its own, not as a take_reward for each.
    EXPECT_EQ(connection->sentWith("mail", "take_all_rewards").size(), 1u);
}
