// The proxy contract's defaults and the manager's callback slots.

#include <gtest/gtest.h>

#include "core/logger/Logger.h"
#include "social/UIF.h"
#include "SocialTestSupport.h"

using namespace game;
using game::testing::TestSocialManager;
using runtime::Json;

namespace {

// A proxy that answers nothing by itself and records what it was asked.
class HoldingProxy : public AbstractSocialProxy {
public:
    using AbstractSocialProxy::AbstractSocialProxy;
    // The id is noted and no answer follows, so a request stays open until the test itself calls
    // the manager's matching on... method. This lets a test place further calls between a request
    // and its answer.
    void requestUserData(const std::string& id) override { userRequests.push_back(id); }
    // Returning all the ids reports all of them as started, and the batch test below finds them in
    // progress.
    SocialIds cacheUserData(const SocialIds& ids) override { return batch = ids; }
    void inviteFriends(const SocialIds& ids, const std::string&) override { invited = ids; }
    void notifyFriends(const SocialIds& ids, const Json&, const std::optional<std::string>&) override { notified = ids; }
    void requireAllFriends() override {}
    void makePost(const Json&, const std::string&, const Json&) override {}
    void uploadPhotoOnSocialNetServerAndPost(const std::string&, const std::vector<uint8_t>&, const Json&) override {}
    void showPayment(const Json&) override {}
    // Both limits are plain fields so that a test can change them between two calls on the same
    // manager.
    uint32_t maxInviteFriendsCount() const override { return inviteLimit; }
    uint32_t maxNotifyFriendsCount() const override { return notifyLimit; }

    std::vector<std::string> userRequests;
    SocialIds batch, invited, notified;
    uint32_t inviteLimit = 100, notifyLimit = 26;
};

struct HoldingFixture : ::testing::Test {
    // The pointer must be declared before the manager: if the maker runs while the manager is
    // being constructed, a later member's nullptr initialiser would wipe what the maker stored.
    // The manager receives ownership, so this is just a view of the proxy for the test.
    HoldingProxy* proxy = nullptr;
    TestSocialManager manager{[this](BaseSocialManager& m) {
        auto p = std::make_unique<HoldingProxy>(m);
        proxy = p.get();
        return p;
    }};
};

// Gives "1" up to n as strings, so ids(100) is exactly the first hundred of ids(150). Comparing
// with a shorter list therefore also shows that the cut keeps the front and the order.
SocialIds ids(std::size_t n) {
    SocialIds list;
    for (std::size_t i = 1; i <= n; ++i) list.push_back(std::to_string(i));
    return list;
}

}  // namespace

TEST(SocialProxyContract, TheBaseProxyAnswersEveryCallBeforeItReturns) {
    // Without a maker the manager works over the base proxy. No answer is fed in by hand in this
    // test, so each expected value must have been delivered inside the call itself.
    TestSocialManager manager;
    std::vector<std::string> got;
    manager.connect([&] { got.push_back("connected"); }, [&](const Json&) { got.push_back("connect error"); });
    Json user;
    manager.getUserData([&](const Json& record) { user = record; }, [&](const Json&) { got.push_back("user error"); });
    Json app = "unset", all = "unset";
    manager.requireAppFriends([&](const Json& list) { app = list; });
    manager.requireAllFriends([&](const Json& list) { all = list; });
    EXPECT_EQ(got, std::vector<std::string>{"connected"});
    EXPECT_EQ(user[UIF::uid], "1");
    EXPECT_EQ(user[UIF::firstName], "Unknown");
    EXPECT_EQ(user[UIF::lastName], "Unknown");
    EXPECT_EQ(user["location"][UIF::city], "Northbridge");
    EXPECT_FALSE(user.contains(UIF::country)) << "country and city stand in the nested record";
    EXPECT_EQ(app, Json::array());
    EXPECT_EQ(all, Json::array());

    // Requests, invitations, posts and payments: nothing reaches anybody.
    std::optional<SocialIds> notified, invited;
    // The lists are named variables because the manager may shorten the caller's list in place, as
    // the limits test below shows.
    SocialIds friends{"5", "6"};
    manager.notifyFriends("hello", friends, [&](const SocialIds& reached) { notified = reached; });
    SocialIds toInvite{"7"};
    manager.inviteFriends("come", toInvite, [&](const SocialIds& reached) { invited = reached; });
    std::optional<bool> posted;
    manager.makePost(Json::object(), "", [&](bool ok) { posted = ok; });
    bool denied = false;
    manager.showPayment(Json::object(), [&](const Json&) { got.push_back("paid"); }, [&] { denied = true; },
                        [&](const Json&) { got.push_back("payment error"); });
    // This has to be an ASSERT: the lines below dereference the optionals, which are empty if a
    // callback was not called.
    ASSERT_TRUE(notified && invited && posted);
    EXPECT_TRUE(notified->empty());
    EXPECT_TRUE(invited->empty());
    EXPECT_FALSE(*posted);
    EXPECT_TRUE(denied);
    // The list is still the single "connected", so neither the success nor the error callback of
    // the payment ran beside the denial.
    EXPECT_EQ(got, std::vector<std::string>{"connected"});

    // A batch lookup starts nothing and answers nobody; the currency word is empty.
    manager.cacheUserDataRequests({"9"});
    EXPECT_TRUE(manager.userRequestsInProgress().empty());
    EXPECT_EQ(manager.getCurrencyForValue(5), "");
    Json parsed;
    manager.parseNotificationParams(Json::object(), [&](const Json& list) { parsed = list; });
    // A single object comes back as an array of one, so the receiver can treat it like a list.
    EXPECT_EQ(parsed, Json::array({Json::object()}));
}

TEST_F(HoldingFixture, RequestsForOneIdShareOneProxyRequestAndAreAnsweredInOrder) {
    std::vector<std::string> answers;
    for (const char* who : {"first", "second", "third"})
        manager.requestUserData("42", [&answers, who](const Json& record) {
            answers.push_back(std::string(who) + ":" + record.value("name", ""));
        });
    // Three callers have asked by now, but the proxy saw the id once; the second and third joined
    // the waiting request.
    EXPECT_EQ(proxy->userRequests, std::vector<std::string>{"42"});
    manager.onUserDataResponse("42", Json{{"name", "Ola"}});
    EXPECT_EQ(answers, (std::vector<std::string>{"first:Ola", "second:Ola", "third:Ola"}));
    // Answered once: a late second answer calls nobody, and the next request asks again.
    manager.onUserDataResponse("42", Json{{"name", "late"}});
    EXPECT_EQ(answers.size(), 3u);
    manager.requestUserData("42", [](const Json&) {});
    // The answer has closed the request for "42", so this call counts as a new one and makes the
    // second entry.
    EXPECT_EQ(proxy->userRequests.size(), 2u);
}

TEST_F(HoldingFixture, AnIdInABatchWaitsForTheBatchInsteadOfAskingAgain) {
    manager.cacheUserDataRequests({"7", "8"});
    Json got;
    manager.requestUserData("8", [&](const Json& record) { got = record; });
    EXPECT_TRUE(proxy->userRequests.empty());
    manager.onUserDataResponse("8", Json{{"uid", "8"}});
    EXPECT_EQ(got["uid"], "8");
    // The answer for "8" takes that id out of the batch alone; "7" goes on waiting.
    EXPECT_EQ(manager.userRequestsInProgress(), SocialIds{"7"});
}

TEST_F(HoldingFixture, InvitationsAndRequestsAreCutToTheNetworksLimits) {
    struct Case {
        std::size_t asked;
        uint32_t limit;
        std::size_t sent;
    };
    // With a limit of 100, 150 ids are cut to 100 and 60 pass whole. A limit of 0 means that
    // nobody may be asked, not that there is no limit.
    for (const Case& c : {Case{150, 100, 100}, Case{60, 100, 60}, Case{5, 0, 0}}) {
        proxy->inviteLimit = c.limit;
        proxy->notifyLimit = c.limit;
        // Both lists are made anew in each round, since the calls shorten them.
        SocialIds invite = ids(c.asked), notify = ids(c.asked);
        manager.inviteFriends("come", invite);
        manager.notifyFriends("gift", notify);
        EXPECT_EQ(proxy->invited, ids(c.sent)) << c.asked << " with limit " << c.limit;
        EXPECT_EQ(invite, ids(c.sent)) << "the caller's own list is cut";
        EXPECT_EQ(proxy->notified, ids(c.sent));
        EXPECT_EQ(notify, ids(c.sent));
    }
}

TEST_F(HoldingFixture, APhotoPostReportsFalseOnlyWhenAStepBeforeThePostIsRefused) {
    std::vector<std::string> log;
    auto chain = [&](const char* name) {
        return [&log, name](bool done) { log.push_back(std::string(name) + (done ? " true" : " false")); };
    };
    // Refused at the album step: the chain ends false, and a later post answer reaches nobody.
    manager.uploadPhotoOnSocialNetServerAndPost("album", {1, 2}, Json::object(), chain("chain"));
    // The step's callback has its own slot beside the chain's. A refusal answers the step first
    // and the chain second, and the log checks that order.
    manager.setUploadStepCallback(BaseSocialManager::UploadStep::GetAlbums, chain("albums"));
    manager.onGetAlbumsDenied();
    manager.onPostConfirmed();
    EXPECT_EQ(log, (std::vector<std::string>{"albums false", "chain false"}));

    // The chain reached its post: true, even when the post itself is refused.
    log.clear();
    manager.uploadPhotoOnSocialNetServerAndPost("album", {1, 2}, Json::object(), chain("chain"));
    // Making the post is what settles the chain's result as true. Its report still waits for the
    // post's answer and comes after the post's own callback, so one refusal logs "post false" and
    // then "chain true".
    manager.makePost(Json::object(), "pic", chain("post"));
    manager.onPostDenied();
    EXPECT_EQ(log, (std::vector<std::string>{"post false", "chain true"}));
}

TEST_F(HoldingFixture, OnePaymentOutcomeClearsTheOtherTwo) {
    std::vector<std::string> log;
    // Only a success callback: a denial calls nothing and the success is gone too.
    manager.showPayment(Json::object(), [&](const Json&) { log.push_back("paid"); });
    manager.onPaymentDenied();
    // The denial had no callback to run but still ended the payment, so the success arriving after
    // it finds its slot empty.
    manager.onPaymentSucceded(Json::object());
    EXPECT_TRUE(log.empty());

    manager.showPayment(
        Json::object(), [&](const Json&) { log.push_back("paid"); }, [&] { log.push_back("denied"); },
        [&](const Json&) { log.push_back("error"); });
    // The first outcome uses up the payment: the denial and the error sent next have callbacks
    // registered, yet must reach neither.
    manager.onPaymentSucceded(Json{{"order", 1}});
    manager.onPaymentDenied();
    manager.onPaymentError("late");
    EXPECT_EQ(log, std::vector<std::string>{"paid"});
}

TEST_F(HoldingFixture, ASecondCallBeforeTheAnswerReplacesTheFirstCallerWithAWarning) {
    std::vector<std::string> log;
    manager.requireAllFriends([&](const Json&) { log.push_back("first"); });
    manager.requireAllFriends([&](const Json&) { log.push_back("second"); });
    manager.onAllFriendsReceived(Json::array());
    // The first answer empties the slot, so this repeated one must not call the second caller
    // again.
    manager.onAllFriendsReceived(Json::array());
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    bool warned = false;
    // The warning is looked for by a phrase among the last 20 lines asked for at WARNING level, so
    // other warnings around it do no harm.
    for (const std::string& line : Logger::instance().lastLogs(20, LogLevel::WARNING))
        warned = warned || line.find("requireAllFriends call replaces the waiting one") != std::string::npos;
    EXPECT_TRUE(warned);
}
