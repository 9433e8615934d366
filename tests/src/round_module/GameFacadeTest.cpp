#include <gtest/gtest.h>

#include <fstream>

#include "ModuleFixture.h"
#include "configuration/Constants.h"
#include "core/network/INetworkManager.h"
#include "platform/runtime/TempFolder.h"

using namespace round_test;

namespace {
// Whether `expected` appears in `seen` in this order (other entries between).
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    auto it = seen.begin();
    for (const auto& e : expected) {
        it = std::find(it, seen.end(), e);
        if (it == seen.end()) return false;
        ++it;
    }
    return true;
}
LevelEndData levelEnd(const NotificationLog& log) {
    for (const auto& [name, data] : log.posted)
        if (name == MainLayerNotifications::LEVEL_END) return std::any_cast<LevelEndData>(data);
    ADD_FAILURE() << "no level end";
    return {};
}
}  // namespace

TEST(GameFacade, AWholeRoundThroughTheModule) {
    ModuleRound round;
    round.startRound();
    auto model = round.model();
    ASSERT_TRUE(model);

    // The level request and the download.
    auto requests = round.connection.sentWith("game", "request_level");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data(), runtime::Json({{"island", 1}, {"level", 3}, {"price", 100}}));
    ASSERT_EQ(round.requestedPaths.size(), 1u);
    EXPECT_EQ(round.requestedPaths[0], "/levels/1_3.json?time=1700000000000");
    EXPECT_TRUE(round.notifications.has(GameFacadeNotifications::GAME_LAYER_READY));
    EXPECT_EQ(round.layers.shownLayer(), round.facade->gameLayer());
    // The server's extra deck cards join the round's deck (one of them open); the level stays as parsed.
    EXPECT_EQ(model->cardsInDeck(), 31u);
    EXPECT_EQ(round.facade->levelData()->deckCardsCount(), 30u);
    // The overlay came down with the background; the HUD follows the round.
    EXPECT_EQ(round.layers.loadingOverlay().processCount(), 0u);
    EXPECT_EQ(round.hud.provider, ICommonHUDController::CoinsProvider::RoundBudget);
    EXPECT_TRUE(round.hud.exit);
    EXPECT_NE(round.hud.attached, nullptr) << "the common HUD moved onto the round's HUD view";

    // Start: the owned automatic booster is applied from the player's stock and reported.
    EXPECT_FALSE(round.player.hasBooster("MagicEye"));
    ASSERT_EQ(round.connection.sentWith("game", "start").size(), 1u);
    EXPECT_EQ(round.connection.sentWith("game", "start")[0].data(), model->actionsLog().front()["time"]);
    auto reported = round.connection.sentWith("game", "action_performed");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].data()["action_name"], "UseBoosterAction");
    EXPECT_EQ(reported[0].data()["booster"], "MagicEye");

    // Steps, then the end and the validation.
    round.playToTheEnd();
    ASSERT_TRUE(model->isFinished());
    ASSERT_TRUE(model->won()) << "the easy level is won with this seed";
    ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(MainLayerNotifications::LEVEL_END); }));

    auto ends = round.connection.sentWith("game", "end");
    ASSERT_EQ(ends.size(), 1u);
    const runtime::Json& end = ends[0].data();
    EXPECT_EQ(end["game"]["island"], 1);
    EXPECT_EQ(end["game"]["level"], 3);
    EXPECT_EQ(end["game"]["expert"], false);
    EXPECT_EQ(end["game"]["free_additional_cards_available"], false);
    EXPECT_EQ(end["result"]["win"], true);
    EXPECT_EQ(end["result"]["cards_left"], 0);
    EXPECT_EQ(end["result"]["boosters_uses"], runtime::Json({{"MagicEye", 1}}));
    EXPECT_EQ(end["result"]["stars"], model->starMeter().currentStars().toObject());
    EXPECT_EQ(end["actions"], runtime::Json(model->actionsLog()));
    EXPECT_EQ(end["actions"].back()["action_name"], "GameEndAction");
    EXPECT_EQ(end["result"]["score"], end["actions"].back()["completion_score"].get<uint64_t>() +
                                          end["actions"].back()["streak_score"].get<uint64_t>());

    const LevelEndData result = levelEnd(round.notifications);
    EXPECT_TRUE(result.won);
    EXPECT_FALSE(result.retry || result.next || result.share);
    // The won level is recorded with the round's stars; the HUD stopped counting coins for the win screen.
    EXPECT_EQ(round.player.progress().levelStars(LevelId(1, 3)), model->starMeter().currentStars());
    EXPECT_EQ(round.hud.pauses, 1);
    EXPECT_FALSE(round.hud.exit);

    EXPECT_TRUE(inOrder(round.trace, {
        LevelReceivedEvent::LEVEL_RECEIVED, GameModelEvent::LEVEL_PREPARED, GameViewEvent::FIELD_PREPARED,
        ExternalEvent::INIT_BACKGROUND, GameBackgroundViewEvent::COULD_INIT_BACKGROUND,
        StarlingGameBackgroundViewEvent::BACKGROUND_INITED, ExternalEvent::START_ANIMATION,
        GameBackgroundViewEvent::COULD_START_ANIMATION, StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED,
        ExternalEvent::START_GAME, GameViewEvent::START_ANIMATION_FINISHED, GameModelActionEvent::ACTIONS_PERFORMED,
        GameHUDEvent::APPLY_BOOSTERS, GameModelEvent::GAME_END, GameModelEvent::GAME_WON, GameViewEvent::GAME_COMPLETE,
        GameViewEvent::END_ANIMATION_FINISHED, GameModelEvent::FINISH_GAME}));

    // The round's context carries the game's framework bundle: the debug log
    // level, the extensions in the framework's order, the context view given
    // to the view manager.
    auto context = round.facade->context();
    EXPECT_EQ(context->logLevel(), 32);
    EXPECT_EQ(context->extensions(),
              (std::vector<std::string>{"ConsoleLoggingExtension", "VigilanceExtension", "InjectableLoggerExtension",
                                        "ContextViewExtension", "EventDispatcherExtension", "ModularityExtension",
                                        "DirectCommandMapExtension", "EventCommandMapExtension", "LocalEventMapExtension",
                                        "ViewManagerExtension", "StageObserverExtension", "MediatorMapExtension",
                                        "ViewProcessorMapExtension", "StageCrawlerExtension"}));
    EXPECT_TRUE(context->viewManager().contains(context->contextView().get()));
    EXPECT_TRUE(context->injector().hasMapping<mvc::Logger>());

    // Teardown: the destroy event goes through the context, nothing is left mapped.
    round.trace.clear();
    round.facade->destroy();
    EXPECT_EQ(round.trace, std::vector<std::string>{ExternalEvent::DESTROY});
    EXPECT_TRUE(context->isDestroyed());
    EXPECT_FALSE(context->injector().hasMapping<GameModel>());
    EXPECT_EQ(context->mediatorMap().mediatorCount(), 0u);
}

// A new player's first win earns coins: under the constants a first start logs in
// with, every star reached for the first time pays, and the end report says how much.
TEST(GameFacade, AFirstWinUnderTheFirstStartConstantsReportsTheCoinsOfItsStars) {
    std::ifstream in(std::string(VELKARO_SOURCE_DIR) + "/content/server/first_start.json");
    const runtime::Json doc = runtime::Json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "no first-start document";
    Constants::reset();
    Constants::init(doc["data"]["constants"]);
    ASSERT_GT(Constants::coinsForSMStar(), 0) << "a star reached for the first time pays nothing";

    ModuleRound round;
    round.startRound();
    auto model = round.model();
    ASSERT_TRUE(model);
    round.playToTheEnd();
    ASSERT_TRUE(model->won());
    ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(MainLayerNotifications::LEVEL_END); }));
    const auto ends = round.connection.sentWith("game", "end");
    ASSERT_EQ(ends.size(), 1u);
    const runtime::Json& result = ends[0].data()["result"];
    const uint32_t stars = model->starMeter().currentStars().amount();
    ASSERT_GT(stars, 0u);
    const uint64_t score = result["score"].get<uint64_t>();
    const uint64_t expected = stars * uint64_t(Constants::coinsForSMStar()) + std::min<uint64_t>(score / 1000, 25);
    EXPECT_EQ(result["coins"], expected);
    EXPECT_EQ(model->gameFinishInfo().getTotalCoinsReward(), int32_t(expected)) << "the win screen counts the same";
    Constants::reset();
}

TEST(GameFacade, ALostRoundAndARejectedRound) {
    {
        // Leaving through the exit button and its confirmation loses the round.
        ModuleRound round;
        round.startRound(LevelId(2, 4));
        NotificationCenter::post(CommonHUDNotifications::EXIT_GAME_CLICKED);
        NotificationCenter::post(CommonHUDNotifications::EXIT_GAME_CLICKED);
        ASSERT_EQ(round.layers.shownDialogs().size(), 1u) << "the exit dialog is never shown twice";
        auto exit = round.layers.currentDialog();
        ASSERT_TRUE(exit->isKind(GameDialog::EXIT_GAME));
        exit->press("confirm");
        round.layers.hideDialog();
        ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(MainLayerNotifications::LEVEL_END); }));
        EXPECT_FALSE(round.model()->won());
        EXPECT_FALSE(levelEnd(round.notifications).won);
        EXPECT_EQ(round.connection.sentWith("game", "end").at(0).data()["result"]["win"], false);
        // A lost round gives the coins plate back to the player.
        EXPECT_EQ(round.hud.provider, ICommonHUDController::CoinsProvider::Player);
        EXPECT_GE(round.hud.resumes, 1);
        EXPECT_TRUE(round.player.progress().levelStars(LevelId(2, 4)) == LevelStars());
    }
    {
        // A round the server rejects stops the game with the reload dialog.
        ModuleRound round;
        round.verdict = false;
        round.startRound();
        round.playToTheEnd();
        ASSERT_TRUE(round.runUntil([&] {
            auto d = round.layers.currentDialog();
            return d && d->isKind(GameDialog::RELOAD);
        }));
        EXPECT_EQ(round.layers.currentDialog()->text, "validation_error_desc");
        EXPECT_FALSE(round.notifications.has(MainLayerNotifications::LEVEL_END));
        EXPECT_TRUE(round.player.progress().levelStars(LevelId(1, 3)) == LevelStars());
    }
}

TEST(GameFacade, LevelFilesPlainAndCiphered) {
    struct Row {
        std::string path;
        std::string fetched;
    };
    const std::vector<Row> rows = {
        {"/levels/ciphered", "/levels/ciphered"},                       // no ".json": fetched unchanged, then deciphered
        {"/levels/1_3.json?v=2", "/levels/1_3.json?time=1700000000000&v=2"},  // the cache breaker joins a query
    };
    for (const Row& row : rows) {
        ModuleRound round;
        round.answerLevelWith(row.path);
        round.facade->start(LevelId(1, 3), 100, std::nullopt);
        ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(GameFacadeNotifications::LEVEL_LOADED); }))
            << row.path;
        ASSERT_EQ(round.requestedPaths.size(), 1u);
        EXPECT_EQ(round.requestedPaths[0], row.fetched);
        EXPECT_EQ(round.facade->levelData()->cards().size(), 2u);
        EXPECT_EQ(round.facade->levelData()->deckCardsCount(), 30u);  // as parsed
    }
}

TEST(GameFacade, ALevelCopyOnThisDeviceIsReadFromItsFile) {
    TempFolder tmp;
    const auto file = tmp.path() / "levels" / "encrypted" / "1" / "3.1.json";
    std::filesystem::create_directories(file.parent_path());
    {
        ModuleRound round;
        std::ofstream(file) << round.levelText;
        round.answerLevelWith("file://" + file.string());
        round.facade->start(LevelId(1, 3), 100, std::nullopt);
        ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(GameFacadeNotifications::LEVEL_LOADED); }));
        EXPECT_TRUE(round.requestedPaths.empty()) << "nothing goes to the network";
        EXPECT_EQ(round.facade->levelData()->cards().size(), 2u);
    }
    ModuleRound round;
    round.answerLevelWith("file://" + (tmp.path() / "none.json").string());
    round.facade->start(LevelId(1, 3), 100, std::nullopt);
    ASSERT_TRUE(round.runUntil([&] { return round.layers.currentDialog() != nullptr; }));
    EXPECT_EQ(round.layers.currentDialog()->text.rfind("level_request_error\n", 0), 0u);
}

// A failed level request, download or level file does not leave the player
// under the loading overlay: the overlay goes, the alert says why, and closing
// it ends the round back to the map.
TEST(GameFacade, ALevelThatCannotBeHadEndsBackToTheMap) {
    struct Row {
        std::string name;
        std::string path;
        runtime::Json error;
    };
    const std::vector<Row> rows = {
        {"request error", "/levels/1_3.json", {{"code", 7}, {"message", "Not enough lives"}}},
        {"download error", "/levels/missing", nullptr},
        {"file neither JSON nor ciphered JSON", "/levels/garbage", nullptr},
        {"plain file nested too deep", "/levels/deep", nullptr},
    };
    for (const Row& row : rows) {
        ModuleRound round;
        round.answerLevelWith(row.path, row.error);
        round.facade->start(LevelId(1, 3), 100, std::nullopt);
        EXPECT_EQ(round.layers.loadingOverlay().processCount(), 1u);
        ASSERT_TRUE(round.runUntil([&] { return round.layers.currentDialog() != nullptr; })) << row.name;
        auto alert = round.layers.currentDialog();
        EXPECT_TRUE(alert->isKind(GameDialog::ALERT)) << row.name;
        EXPECT_EQ(alert->title, "error_title");
        EXPECT_EQ(alert->text.rfind("level_request_error\n", 0), 0u) << alert->text;
        if (!row.error.is_null()) {
            EXPECT_NE(alert->text.find("Not enough lives"), std::string::npos);
        }
        // A file that is not a level says so in the player's words, never the parser's.
        if (row.path == "/levels/garbage" || row.path == "/levels/deep") {
            EXPECT_EQ(alert->text, "level_request_error\nlevel_file_damaged") << row.name;
        }
        EXPECT_EQ(round.layers.loadingOverlay().processCount(), 0u) << row.name;
        EXPECT_FALSE(round.notifications.has(GameFacadeNotifications::LEVEL_LOADED));
        EXPECT_FALSE(round.notifications.has(MainLayerNotifications::LEVEL_END));

        alert->press("confirm");
        EXPECT_TRUE(round.layers.shownDialogs().empty());
        const LevelEndData end = levelEnd(round.notifications);
        EXPECT_FALSE(end.won || end.retry || end.next || end.share) << row.name;
    }
}

namespace {
// Online or not as the test says. The lost connection's dialog is counted; the
// retries it holds run when the network comes back, as the dialog runs them.
class SwitchedNetwork : public INetworkManager {
public:
    bool online = true;
    int connectionDialogs = 0;
    void alertNoInternet(std::function<void()> func, bool) override {
        if (online) {
            if (func) func();
            return;
        }
        ++connectionDialogs;
        retries_.push_back(std::move(func));
    }
    bool isAvailable() const override { return online; }
    bool isWiFi() const override { return online; }
    void destroy() override {}
    void comeBack() {
        online = true;
        auto retries = std::move(retries_);
        retries_.clear();
        for (auto& retry : retries)
            if (retry) retry();
    }

private:
    std::vector<std::function<void()>> retries_;
};
}  // namespace

// A level file fetched when its round starts (a web page's): offline, the
// loading overlay goes and the lost connection's dialog shows at once; back
// online the file is asked for again and the round loads. Online, a failed
// download is the alert it always was.
TEST(GameFacade, ALevelFileThatCannotBeFetchedOfflineWaitsForTheNetwork) {
    {
        SwitchedNetwork network;
        ModuleRound round;
        round.services.network = &network;
        network.online = false;
        round.levelsUnreachable = true;
        round.facade->start(LevelId(1, 3), 100, std::nullopt);
        ASSERT_TRUE(round.runUntil([&] { return network.connectionDialogs > 0; }));
        EXPECT_EQ(network.connectionDialogs, 1);
        EXPECT_EQ(round.layers.loadingOverlay().processCount(), 0u) << "the loading overlay stayed under the dialog";
        EXPECT_TRUE(round.layers.shownDialogs().empty()) << "an alert came beside the lost connection";
        EXPECT_FALSE(round.notifications.has(MainLayerNotifications::LEVEL_END));

        round.levelsUnreachable = false;
        network.comeBack();
        EXPECT_EQ(round.layers.loadingOverlay().processCount(), 1u) << "the second download is not covered";
        ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(GameFacadeNotifications::LEVEL_LOADED); }));
        EXPECT_EQ(round.requestedPaths.size(), 2u);
        EXPECT_EQ(round.facade->levelData()->cards().size(), 2u);
        EXPECT_EQ(network.connectionDialogs, 1);
    }
    SwitchedNetwork network;
    ModuleRound round;
    round.services.network = &network;
    round.levelsUnreachable = true;
    round.facade->start(LevelId(1, 3), 100, std::nullopt);
    ASSERT_TRUE(round.runUntil([&] { return round.layers.currentDialog() != nullptr; }));
    EXPECT_TRUE(round.layers.currentDialog()->isKind(GameDialog::ALERT));
    EXPECT_EQ(network.connectionDialogs, 0);
}

namespace {
// Destroys the round from inside the level-end notification, as the application hub does.
class DestroyingHub : public NotificationObserver {
public:
    explicit DestroyingHub(ModuleRound& round) : round_(round) {
        NotificationCenter::addObserver(MainLayerNotifications::LEVEL_END, *this, "onLevelEnd");
    }
    ~DestroyingHub() override { NotificationCenter::removeObserver(MainLayerNotifications::LEVEL_END, *this, "onLevelEnd"); }
    NotificationHandler notificationHandler(std::string_view method) override {
        static const NotificationHandlers<DestroyingHub> handlers{{"onLevelEnd", &DestroyingHub::onLevelEnd}};
        return handlers.bind(*this, method);
    }
    void onLevelEnd() {
        ++ends;
        round_.facade->destroy();
        round_.facade.reset();
    }
    int ends = 0;

private:
    ModuleRound& round_;
};
}  // namespace

TEST(GameFacade, TheHubMayDestroyTheRoundFromItsLevelEnd) {
    {
        ModuleRound round;
        DestroyingHub hub(round);
        round.startRound();
        round.playToTheEnd();
        ASSERT_TRUE(round.runUntil([&] { return hub.ends > 0; }));
        for (int i = 0; i < 5; ++i) round.frame();
        EXPECT_EQ(hub.ends, 1);
        EXPECT_EQ(round.facade, nullptr);
    }
    {
        ModuleRound round;
        DestroyingHub hub(round);
        round.answerLevelWith("/levels/missing");
        round.facade->start(LevelId(1, 3), 100, std::nullopt);
        ASSERT_TRUE(round.runUntil([&] { return round.layers.currentDialog() != nullptr; }));
        round.layers.currentDialog()->press("confirm");
        EXPECT_EQ(hub.ends, 1);
        EXPECT_TRUE(round.layers.shownDialogs().empty());
    }
}
