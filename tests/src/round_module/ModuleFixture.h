#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/runtime/LocalHttpServer.h"
#include "backend/BackendGameProxy.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "backend/ScriptedBackendConnection.h"
#include "core/notifications/NotificationCenter.h"
#include "core/notifications/NotificationObserver.h"
#include "core/utils/Random.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/GameFacade.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_management/module/outside/StackLayerManager.h"
#include "game_management/module/standin/StandInGameLayer.h"
#include "game_management/module/standin/StandInViews.h"
#include "player/Player.h"
#include "runtime/Http.h"

namespace round_test {

using namespace game;

// A level that a few deck draws clear: two open cards and a long deck without bonus cards.
inline std::string easyLevel() {
    runtime::Json file{{"time_ss", 300},
                       {"price", 100},
                       {"max_score", 600},
                       {"deck_cards_count", 30},
                       {"sm_bonus", 2728},
                       {"good_game_bonus", 50},
                       {"bonus_cards", {{"probability", 0}}},
                       {"boosters", {"MagicEye"}},
                       {"cards", {{{"id", 1}, {"x", 100}, {"y", 300}, {"rotate", 0}},
                                  {{"id", 2}, {"x", 200}, {"y", 300}, {"rotate", 0}}}},
                       {"layers", {{1, 2}}}};
    return file.dump();
}

// Level files that are not plain JSON are stored reversed in these tests.
class ReversingCryptographer : public IDataCryptographer {
public:
    std::string encrypt(const runtime::Json& input) const override {
        const std::string text = NullableDataCryptographer().encrypt(input);
        return std::string(text.rbegin(), text.rend());
    }
    runtime::Json decrypt(const std::string& text) const override {
        return NullableDataCryptographer().decrypt(std::string(text.rbegin(), text.rend()));
    }
};

class RecordingHUD : public ICommonHUDController {
public:
    void changeCoinsCountProvider(CoinsProvider provider, GamePlayerBudget*) override { this->provider = provider; }
    void exitAvailability(bool available) override { exit = available; }
    bool isExitAvailable() const override { return exit; }
    void moveViewOn(const IGameHUDView* view) override { attached = view; }
    bool isViewOn(const IGameHUDView* view) const override { return attached && attached == view; }
    void unattachView() override { attached = nullptr; }
    void pauseCoinsChanging() override { ++pauses; }
    void resumeCoinsChanging() override { ++resumes; }
    CoinsProvider provider = CoinsProvider::Player;
    bool exit = false;
    const void* attached = nullptr;
    int pauses = 0, resumes = 0;
};

// Listens to app-wide notifications by name and keeps what came.
class NotificationLog : public NotificationObserver {
public:
    explicit NotificationLog(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& n : names_) NotificationCenter::addObserver(n, *this, n);
    }
    ~NotificationLog() override {
        for (const auto& n : names_) NotificationCenter::removeObserver(n, *this, n);
    }
    NotificationHandler notificationHandler(std::string_view method) override {
        std::string name(method);
        return [this, name](const std::any& data) { posted.push_back({name, data}); };
    }
    std::vector<std::pair<std::string, std::any>> posted;
    bool has(const std::string& name) const {
        return std::any_of(posted.begin(), posted.end(), [&](const auto& p) { return p.first == name; });
    }

private:
    std::vector<std::string> names_;
};

// One round through the module: the facade over a local level server, a
// scripted game server, the stand-in layer manager and views, on a manual clock.
struct ModuleRound {
    LocalHttpServer levels;
    runtime::ManualClock clock{0, 1'700'000'000'000};
    runtime::Timers timers{clock};
    runtime::SeededRandom random{7};
    runtime::HttpClient http;
    runtime::EventDispatcher application;
    ScriptedBackendConnection connection;
    BackendGameProxy proxy{connection};
    ReversingCryptographer cryptographer;
    Player player;
    StackLayerManager layers;
    PassedRoundLearning learning;
    ImmediateGameViewPreparation preparation;
    RecordingHUD hud;
    GameModuleServices services;
    std::unique_ptr<GameFacade> facade;
    NotificationLog notifications{{MainLayerNotifications::LEVEL_END, GameFacadeNotifications::LEVEL_LOADED,
                                   GameFacadeNotifications::GAME_LAYER_READY}};
    std::vector<std::string> trace;
    std::string levelText = easyLevel();
    std::vector<std::string> requestedPaths;
    bool levelsUnreachable = false;  // every level file's download fails
    bool verdict = true;

    ModuleRound() {
        Random::setSource(&random);
        GameCardAction::resetUidCounter();
        levels.server.Get(R"(/levels/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string query;
            for (const auto& [key, value] : req.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
            requestedPaths.push_back(req.path + query);
            if (req.matches[1] == "missing" || levelsUnreachable) {
                res.status = 404;
                return;
            }
            std::string body = levelText;
            if (req.matches[1] == "ciphered") body = std::string(body.rbegin(), body.rend());
            if (req.matches[1] == "garbage") body = "not a level";
            // 100,000 nested lists (200 KB): deep enough to exhaust the stack of a recursive copy.
            if (req.matches[1] == "deep")
                body = R"({"generation_rules": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
            res.set_content(body, "application/json");
        });
        levels.start();
        answerLevelWith("/levels/1_3.json");
        connection.on("game", "end", [this](const BackendMessage&) {
            return BackendResponse(runtime::Json{{"data", {{"valid", verdict}}}});
        });
        player.updateProfile({{"coins", 500}, {"boosters", {"MagicEye"}}, {"wildCards", 0}});

        services.clock = &clock;
        services.timers = &timers;
        services.random = &random;
        services.http = &http;
        services.application = &application;
        services.gameProxy = &proxy;
        services.cryptographer = &cryptographer;
        services.player = &player;
        services.layerManager = &layers;
        services.learning = &learning;
        services.viewPreparation = &preparation;
        services.hubInitialised = true;
        services.commonHUD = &hud;
        services.makeGameEndCharacter = [] { return std::make_shared<StillGameEndCharacter>(); };
        facade = std::make_unique<GameFacade>(services);
    }
    ~ModuleRound() {
        if (facade) facade->destroy();
        Random::setSource(nullptr);
    }

    // A path of the test's level server, or a whole address ("file://...").
    void answerLevelWith(const std::string& path, runtime::Json error = nullptr) {
        connection.on("game", "request_level", [this, path, error](const BackendMessage&) {
            runtime::Json answer = {{"error", error}};
            const std::string url = path.rfind("file://", 0) == 0 ? path : levels.url(path);
            if (error.is_null()) answer["data"] = {{"url", url}, {"additional_deck_cards", 2},
                                                   {"free_additional_cards_available", false}};
            return BackendResponse(answer);
        });
    }

    // One frame: server answers, network, 100 ms of time and the timers.
    void frame() {
        connection.deliver();
        http.waitAndPoll(http.activeCount() ? 20 : 0);
        clock.advance(100);
        if (onFrame) onFrame(0.1);
        timers.update();
    }
    // What else moves with each frame (the display list's tweens and clips, when the round has real views).
    std::function<void(double seconds)> onFrame;
    template <typename Done>
    bool runUntil(Done done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }

    std::shared_ptr<GameModel> model() const {
        auto& ctx = facade->context();
        return ctx ? ctx->injector().tryGetInstance<GameModel>() : nullptr;
    }
    void traceBus() {
        facade->bus()->onDispatch = [this](const runtime::Event& e) { trace.push_back(e.type()); };
    }
    void send(runtime::Event&& e) { facade->bus()->dispatch(e); }

    // Starts the level and runs until the round waits for the player.
    void startRound(const LevelId& id = LevelId(1, 3)) {
        traceBus();
        facade->start(id, 100, std::vector<std::string>{"MagicEye", "TimerCardRemover"});
        runUntil([&] { return notifications.has(GameFacadeNotifications::LEVEL_LOADED); });
        NotificationCenter::post(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);
        runUntil([&] {
            auto m = model();
            return m && !m->actionsLog().empty();
        });
    }

    // Plays the first hint, else draws from the deck, until the round is over.
    void playToTheEnd() {
        for (int step = 0; step < 200; ++step) {
            auto m = model();
            if (!m || m->isFinished()) return;
            auto hints = m->getHints().primaryIds();
            if (!hints.empty())
                send(CardClickedEvent(CardClickedEvent::CARD_CLICKED, int32_t(hints.front())));
            else
                send(GameViewEvent(GameViewEvent::DECK_CLICKED));
            frame();
        }
    }
};

}  // namespace round_test
