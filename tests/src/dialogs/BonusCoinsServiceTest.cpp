// The daily and the game bonus against a scripted server: the game bonus's
// wait and its notification, the claims, and the daily dialog the player presses.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/bonus_coins/BonusCoinsService.h"
#include "runtime/Timers.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// Keeps every payload in the order it came: true when the bonus becomes available, false when it
// has been claimed.
struct BonusHeard : NotificationObserver {
    std::vector<bool> heard;
    NotificationHandler notificationHandler(std::string_view method) override {
        // "on" is the method name the fixture registers with. For another name the handler is
        // empty.
        if (method == "on")
            return [this](const std::any& data) {
                heard.push_back(notificationPayload(MainLayerNotifications::GAME_BONUS_AVAILABLE, data));
            };
        return {};
    }
};

class BonusCoinsServiceTest : public DialogTest {
protected:
    BonusCoinsServiceTest() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The server takes over the connection below. This plain pointer stays good for scripting
        // it as long as the server lives.
        connection = scripted.get();
        // Version and login have to be answered inside connect(), so replies come at once until it
        // returns. After that they wait for deliver(), which lets a test look at the state between
        // a request and its reply.
        connection->answerAtOnce = true;
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        // The reply is looked up when the handler runs, not when it is registered, so a test can
        // change an entry of the answers at any time before its request.
        for (const char* event : {"get_daily", "get_game_bonus", "get_game_bonus_amount"})
            connection->on("bonus_coins", event, [this, event](const BackendMessage&) { return BackendResponse(answers[event]); });
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        connection->answerAtOnce = false;
        NotificationCenter::addObserver(MainLayerNotifications::GAME_BONUS_AVAILABLE, bonus, "on");
    }
    // The notification center is static and would otherwise keep pointing at an observer that is
    // destroyed with the fixture.
    ~BonusCoinsServiceTest() override { NotificationCenter::removeObserverForAllNotifications(&bonus); }

    std::unique_ptr<BonusCoinsService> make(const Json& login) {
        BonusCoinsService::Env env;
        env.timers = &timers;
        env.clock = &clock;
        env.layers = &lm;
        env.playSound = [this](const std::string& name) { sounds.push_back(name); };
        return std::make_unique<BonusCoinsService>(login, *server->getProxyByClass<BackendBonusCoinsProxy>(), env);
    }
    // Moves time on by `ms` in frames, running due tasks.
    void wait(int64_t ms) {
        // Time moves in steps of 100 ms, and a wait that is no multiple of it is rounded up:
        // wait(250) moves the clock by 300.
        for (int64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            timers.update();
        }
    }
    // Counts requests as soon as they are sent, whether or not their reply has been delivered.
    std::size_t sent(const char* event) const { return connection->sentWith("bonus_coins", event).size(); }
    std::shared_ptr<AlertDialog> shownAlert() const {
        for (const auto& d : lm.currentDialogs())
            if (auto a = std::dynamic_pointer_cast<AlertDialog>(d)) return a;
        return nullptr;
    }

    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    // In the game bonus's reply, "next" is the wait in milliseconds and "amount" the size of the
    // following bonus. The amount request is answered with a bare number instead of an object.
    std::map<std::string, Json> answers{{"get_daily", {{"data", {{"amount", 300}}}}},
                                        {"get_game_bonus", {{"data", {{"next", 3600000}, {"amount", 150}}}}},
                                        {"get_game_bonus_amount", {{"data", 120}}}};
    runtime::Timers timers{clock};
    BonusHeard bonus;
    std::vector<std::string> sounds;
};

TEST_F(BonusCoinsServiceTest, TheGameBonusComesAfterItsWaitWhichCountsDown) {
    struct Case {
        const char* name;
        Json login;
        int64_t wait;  // ms until the bonus comes; 0: at once
        int64_t timeLeft;
    } cases[] = {
        {"a wait of 90 s", {{"daily", {{"available", false}, {"amount", 0}}}, {"game", 90000}}, 90000, 90000},
        {"available now", {{"game", 0}}, 0, 0},
        {"no object: on the next frame", nullptr, 100, 0},
    };
    for (const auto& c : cases) {
        // The observer is shared by all the cases, so what the earlier one heard has to go.
        bonus.heard.clear();
        auto service = make(c.login);
        EXPECT_FALSE(service->dailyBonusAvailable()) << c.name;
        if (c.wait == 0) {
            EXPECT_TRUE(service->gameBonusAvailable()) << c.name;
            // The timers are shared as well, so a zero here also shows that the case before left
            // no task behind.
            EXPECT_EQ(timers.size(), 0u) << c.name << ": no task for a bonus that is there";
            continue;
        }
        EXPECT_FALSE(service->gameBonusAvailable()) << c.name;
        EXPECT_EQ(service->gameBonusTimeLeft(), c.timeLeft) << c.name;
        // Stops one step short of the bonus. For 90000 this waits 89900 and leaves 100; for the
        // login without an object it waits 0, so no frame runs at all.
        wait(c.wait - 100);
        EXPECT_EQ(service->gameBonusTimeLeft(), c.timeLeft - (c.wait - 100)) << c.name;
        EXPECT_FALSE(service->gameBonusAvailable()) << c.name;
        wait(100);
        EXPECT_TRUE(service->gameBonusAvailable()) << c.name;
        EXPECT_EQ(bonus.heard, std::vector<bool>{true}) << c.name;
    }
}

TEST_F(BonusCoinsServiceTest, ANewLoginsWaitReplacesTheEarlierOne) {
    auto service = make({{"game", 1000}});
    // No time passes between the two logins, so the new wait ends at 5000 on the same scale on
    // which the first would have ended at 1000.
    service->update({{"game", 5000}});
    // Reaches the moment the first wait would have ended. A task left over from it would make the
    // bonus available here.
    wait(1000);
    EXPECT_FALSE(service->gameBonusAvailable()) << "the earlier task was unscheduled";
    EXPECT_TRUE(bonus.heard.empty());
    wait(4000);
    EXPECT_TRUE(service->gameBonusAvailable());
    EXPECT_EQ(bonus.heard, std::vector<bool>{true});
}

TEST_F(BonusCoinsServiceTest, AClaimedGameBonusWaitsForTheNextAndAFailedOneChangesNothing) {
    auto service = make({{"game", 0}});
    uint32_t size = 0;
    service->fetchGameBonusSize([&](uint32_t amount) { size = amount; });
    connection->deliver();
    EXPECT_EQ(size, 120u);
    EXPECT_EQ(service->gameBonusAmount(), 120u);
    std::optional<uint32_t> next;
    service->claimGameBonus([&](uint32_t amount) { next = amount; });
    // The claim carries the amount fetched before, 120. The 150 in the reply is already the size
    // of the next bonus, and that is what the callback receives.
    ASSERT_EQ(connection->sentWith("bonus_coins", "get_game_bonus").back().data(), 120);
    connection->deliver();
    EXPECT_EQ(next, 150u);
    EXPECT_FALSE(service->gameBonusAvailable());
    EXPECT_EQ(bonus.heard, std::vector<bool>{false});
    // Exact, because the clock has not moved since the reply was delivered.
    EXPECT_EQ(service->gameBonusTimeLeft(), 3600000);
    wait(3600000);
    EXPECT_TRUE(service->gameBonusAvailable());
    EXPECT_EQ(bonus.heard, (std::vector<bool>{false, true}));

    answers["get_game_bonus"] = {{"error", "not yet"}};
    // Emptied so that the check below can tell a callback that never ran from the value of the
    // first claim.
    next.reset();
    service->claimGameBonus([&](uint32_t amount) { next = amount; });
    connection->deliver();
    EXPECT_FALSE(next);
    // The failed claim starts no new wait, so the bonus can be claimed again at once.
    EXPECT_TRUE(service->gameBonusAvailable());
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message()->text(), "Take bonus coins error:\nnot yet");
}

TEST_F(BonusCoinsServiceTest, TheDailyDialogClaimsOnceAndClosesWhenPaid) {
    auto service = make({{"daily", {{"available", true}, {"amount", 300}}}, {"game", 0}});
    ASSERT_TRUE(service->isNeedToShowStartupDialog());
    auto dialog = service->dailyBonusDialog();
    // Both ways of asking give the same dialog, so the start-up queue cannot bring up a second one
    // beside it.
    EXPECT_EQ(service->createStartupDialog(), dialog);
    lm.showDialog(dialog);
    advance(1);
    ASSERT_EQ(lm.currentDialog(), dialog);
    // Before any claim the back key is ignored. Only a failed claim opens that way out, as the
    // last test shows.
    pressBack();
    advance(0.5);
    EXPECT_EQ(lm.currentDialog(), dialog) << "the back key does not close it";
    ASSERT_TRUE(dialog->claimButton());
    tap(dialog->claimButton()->target().get());
    // The second tap comes while the first claim is still unanswered, and it must not send another
    // request.
    tap(dialog->claimButton()->target().get());
    EXPECT_EQ(sent("get_daily"), 1u);
    EXPECT_EQ(connection->sentWith("bonus_coins", "get_daily").back().data(), 300);
    // The dialog closes and the sound plays only after this reply; the tap alone does neither.
    connection->deliver();
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    EXPECT_EQ(sounds, std::vector<std::string>{"free_coins_received_mp3"});
    EXPECT_FALSE(service->isNeedToShowStartupDialog()) << "a paid daily bonus is not offered again";
}

TEST_F(BonusCoinsServiceTest, AFailedDailyClaimShowsTheErrorAndLetsThePlayerRetryOrLeave) {
    answers["get_daily"] = {{"error", "the daily bonus was already taken today"}};
    // This login says nothing of a game bonus, and the daily one has to work without it.
    auto service = make({{"daily", {{"available", true}, {"amount", 300}}}});
    auto dialog = service->dailyBonusDialog();
    lm.showDialog(dialog);
    advance(1);
    tap(dialog->claimButton()->target().get());
    connection->deliver();
    advance(1);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message()->text(), "Take daily bonus coins error:\nthe daily bonus was already taken today");
    // The claim button was spent by the first tap; the error makes it usable again, which is what
    // allows the retry.
    EXPECT_TRUE(dialog->claimButton()->enabled());
    // The alert is removed first, so that the daily dialog is the one in front when its button is
    // tapped again.
    lm.hideDialog(*alert);
    advance(1);
    answers["get_daily"] = {{"data", {{"amount", 300}}}};
    tap(dialog->claimButton()->target().get());
    // Two in all: the failed claim and the retry.
    EXPECT_EQ(sent("get_daily"), 2u);
    connection->deliver();
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(BonusCoinsServiceTest, AfterAFailedDailyClaimTheBackKeyClosesTheDialog) {
    answers["get_daily"] = {{"error", "down"}};
    auto service = make({{"daily", {{"available", true}, {"amount", 300}}}});
    auto dialog = service->dailyBonusDialog();
    lm.showDialog(dialog);
    advance(1);
    tap(dialog->claimButton()->target().get());
    connection->deliver();
    advance(1);
    ASSERT_TRUE(shownAlert());
    lm.hideDialog(*shownAlert());
    advance(1);
    // Makes sure that the alert is gone and the daily dialog has stayed, so the back key below
    // acts on the dialog and not on the alert.
    ASSERT_EQ(lm.currentDialog(), dialog);
    pressBack();
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

}  // namespace
