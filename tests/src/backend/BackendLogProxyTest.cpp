#include <gtest/gtest.h>

#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendClientValuesProxy.h"
#include "backend/proxies/BackendLogProxy.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "model/analytics/Analytics.h"

using namespace game;
using runtime::Json;

namespace {
// A logged-in facade over a scripted server that answers log commands on
// `deliver()`, except those scripted to fail.
struct LoggedIn {
    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    LoggedIn() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        connection = scripted.get();
        connection->answerAtOnce = true;
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        for (const char* event : {"history", "learning", "ads", "session", "payment", "payment_data"})
            connection->on("log", event, [](const BackendMessage& m) {
                // A record scripted to fail carries "fail" as its value.
                if (m.data().is_object() && m.data().value("value", Json()) == "fail")
                    return BackendResponse(Json{{"error", {{"message", "Invalid session key"}}}});
                return BackendResponse(Json::object());
            });
        connection->on("client_values", "update", [](const BackendMessage&) { return BackendResponse(Json::object()); });
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        connection->answerAtOnce = false;
        ClientValuesStorage::init(Json::object(), std::shared_ptr<IClientValuesProxy>(
                                                      std::shared_ptr<void>(), server->getProxyByClass<BackendClientValuesProxy>()));
    }
    ~LoggedIn() { ClientValuesStorage::reset(); }
    BackendLogProxy& log() { return *server->getProxyByClass<BackendLogProxy>(); }
    std::vector<Json> sent(const char* event) const {
        std::vector<Json> out;
        for (const auto& m : connection->sentWith("log", event)) out.push_back(m.data());
        return out;
    }
};
}  // namespace

TEST(BackendLogProxy, QueuedLogsGoOneAtATimeInCallOrderAndTheDirectOnesNeitherWaitNorHold) {
    LoggedIn f;
    f.log().onDialogOpened("shop");
    f.log().onDialogOpened("settings");
    f.log().onDialogClosed("shop");
    EXPECT_EQ(f.sent("history").size(), 1u);
    f.log().logTransactionFullData({{"order", 1}});
    EXPECT_EQ(f.sent("payment_data").size(), 1u) << "sent at once";
    EXPECT_TRUE(f.log().busy());
    EXPECT_EQ(f.log().waiting(), 2u);
    f.connection->deliver();
    EXPECT_EQ(f.sent("history").size(), 2u);
    f.connection->deliver();
    f.connection->deliver();
    EXPECT_EQ(f.sent("history"), (std::vector<Json>{{{"action", "dialog_opened"}, {"value", "shop"}},
                                                    {{"action", "dialog_opened"}, {"value", "settings"}},
                                                    {{"action", "dialog_closed"}, {"value", "shop"}}}));
    EXPECT_FALSE(f.log().busy());

    f.log().onAdsEvent(17, 2, "shown", "rewarded");
    EXPECT_EQ(f.sent("ads").back(), Json({{"id", 17.0}, {"daily_index", 2}, {"status", "shown"}, {"type", "rewarded"}}));
    for (auto* call : {+[](BackendLogProxy& p) { p.onAppInitialized(); }, +[](BackendLogProxy& p) { p.onLevelPassed(LevelId(1, 1), 5); },
                       +[](BackendLogProxy& p) { p.onConnectedToBackend("u"); }, +[](BackendLogProxy& p) { p.onFirstPurchase({}); },
                       +[](BackendLogProxy& p) { p.onPaymentInitialized({}); }}) {
        const auto before = f.connection->sent().size();
        call(f.log());
        EXPECT_EQ(f.connection->sent().size(), before);
    }
}

// The server names a video in its answer to the report that starts it; the
// later reports of that video go with its id (another video's do not), and
// the prize the server drew for a success is posted for the free pack.
TEST(BackendLogProxy, AdReportsCarryTheServersVideoIdAndTheDrawnPrizeIsPosted) {
    LoggedIn f;
    f.connection->on("log", "ads", [](const BackendMessage& m) {
        const std::string status = m.data().value("status", std::string());
        if (status == "shown" && !m.data().contains("video_id")) return BackendResponse(Json{{"data", {{"video_id", 9}}}});
        if (status == "success" && m.data().value("video_id", Json()) == 9)
            return BackendResponse(Json{{"data", {{"video_id", 9}, {"prize", {{"coins", 200}, {"size", "large"}}}}}});
        return BackendResponse(Json::object());
    });
    std::vector<Json> posted;
    struct Observer : NotificationObserver {
        std::vector<Json>* posted;
        NotificationHandler notificationHandler(std::string_view) override {
            return [this](const std::any& a) { posted->push_back(std::any_cast<Json>(a)); };
        }
    } observer;
    observer.posted = &posted;
    NotificationCenter::addObserver(MainLayerNotifications::FREE_PACK_PRIZE_DRAWN, observer, "drawn");
    f.log().onAdsEvent(17, 0, "shown", "free_pack");
    f.log().onAdsEvent(17, 0, "success", "free_pack");
    f.log().onAdsEvent(18, 1, "shown", "free_pack");
    for (int i = 0; i < 3; ++i) f.connection->deliver();
    NotificationCenter::removeObserverForAllNotifications(&observer);
    const auto ads = f.sent("ads");
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_FALSE(ads[0].contains("video_id"));
    EXPECT_EQ(ads[1].value("video_id", Json()), 9) << "the success goes with the id of its video";
    EXPECT_FALSE(ads[2].contains("video_id")) << "another video's report has none yet";
    EXPECT_EQ(posted, std::vector<Json>{Json({{"coins", 200}, {"size", "large"}})});
}

TEST(BackendLogProxy, ALearningActionIsLoggedOncePerPlayerAndAKeptAnswerStillReleasesTheQueue) {
    LoggedIn f;
    f.log().onLearningAction(3, "first_card", 100, 1);
    f.connection->deliver();
    f.log().onLearningAction(3, "first_card", 200, 2);
    f.log().onLearningAction(3, "deck", 300, 1);
    f.connection->deliver();
    const auto learning = f.sent("learning");
    ASSERT_EQ(learning.size(), 2u);
    EXPECT_EQ(learning[0], Json({{"sessionId", 3}, {"action", "first_card"}, {"time", 100}, {"tryId", 1}}));
    EXPECT_EQ(learning[1]["action"], "deck");
    EXPECT_EQ(ClientValuesStorage::getValue("learning_first_card_logged"), Json(1));
    EXPECT_GE(f.connection->sentWith("client_values", "update").size(), 2u);

    // An answer the facade keeps from the proxy (a known server error) releases the next log too.
    f.log().onPostingResult("post", "fail");
    f.log().onDialogOpened("after");
    f.connection->deliver();
    f.connection->deliver();
    EXPECT_EQ(f.sent("history").back(), Json({{"action", "dialog_opened"}, {"value", "after"}}));
    EXPECT_FALSE(f.log().busy());
}

namespace {
// A child that implements the dialogs group alone.
struct DialogsOnly : IAnalyticsService, IDialogsAnalytics {
    std::vector<std::string> heard;
    void onDialogOpened(const std::string& name) override { heard.push_back("opened " + name); }
    void onDialogClosed(const std::string& name) override { heard.push_back("closed " + name); }
};
}  // namespace

// The hub hands each call to the children of its group, in the order added:
// the log proxy queues its history records and sends them one per answer,
// while a child of one group hears only that group.
TEST(Analytics, EachCallReachesTheChildrenOfItsGroupInTheOrderTheyWereAdded) {
    LoggedIn f;
    Analytics::reset();
    Analytics& hub = Analytics::instance();
    hub.onDialogOpened("Early");  // no child yet: reaches nobody
    DialogsOnly dialogs;
    hub.addChild(&f.log());
    hub.addChild(&dialogs);
    hub.addChild(&dialogs);  // once only
    EXPECT_EQ(hub.childrenCount(), 2u);

    hub.onDialogOpened("ShopDialog");
    hub.onDialogOpened("InboxDialog");
    hub.onDialogClosed("ShopDialog");
    EXPECT_EQ(dialogs.heard, (std::vector<std::string>{"opened ShopDialog", "opened InboxDialog", "closed ShopDialog"}));
    EXPECT_EQ(f.sent("history").size(), 1u) << "one history record in flight";
    // A purchase-context record goes at once, beside the queue.
    hub.logTransactionFullData({{"purchase", "coins_5000"}});
    EXPECT_EQ(f.sent("payment_data").size(), 1u);
    // What the server does not log sends nothing, and the dialogs child has none of it.
    hub.onAppInitialized();
    hub.onConnectedToBackend("u1");
    hub.onLevelPassed(LevelId(1, 2), 900);
    hub.onFirstPurchase({{"a", 1}});
    hub.onPaymentInitialized({{"a", 1}});
    for (int i = 0; i < 3; ++i) f.connection->deliver();
    std::vector<Json> values;
    for (const auto& record : f.sent("history")) values.push_back(record["value"]);
    EXPECT_EQ(values, (std::vector<Json>{"ShopDialog", "InboxDialog", "ShopDialog"}));
    EXPECT_EQ(f.connection->sent().size(), 2u + 3u + 1u) << "the handshake, three history records, one purchase record";

    // A child that leaves hears nothing more.
    hub.removeChild(&dialogs);
    hub.onDialogOpened("Later");
    EXPECT_EQ(dialogs.heard.size(), 3u);
    Analytics::reset();
}
