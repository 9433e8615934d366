/*
 * Plays one level through the facade and the backend client and writes what happens to the given
 * stream as JSON lines. The small classes stand in for the surroundings: a temporary folder, a
 * network that is up, a connection that prints before it forwards and an observer that prints
 * notifications. playModuleRound ties them to one manual clock, logs in, starts the level and
 * sends each step as an event on the facade's bus, running frames in between so that timers,
 * delayed calls and HTTP requests move on. The order counts: the global tables are filled before a
 * model exists, and login comes before the start.
 */
#include "ModuleRunner.h"

#include <any>
#include <memory>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "backend/BackendGameProxy.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "core/callbacks/DelayedCall.h"
#include "core/save/SharedObjectSaveManager.h"
#include "runtime/Files.h"
#include "core/notifications/NotificationCenter.h"
#include "core/notifications/NotificationObserver.h"
#include "core/utils/Random.h"
#include "configuration/Constants.h"
#include "configuration/GameType.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/GameFacade.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_management/module/outside/StackLayerManager.h"
#include "player/Player.h"
#include "runtime/Http.h"

namespace game {

namespace {

// Game time of one frame: ten frames make a second, so the six frames after a step take 600 ms.
constexpr int64_t kFrameMs = 100;
// Bounds a single wait: 20000 frames of 100 ms are 2000 seconds of game time, after which runUntil
// gives up.
constexpr int kFrameLimit = 20000;

// A folder of the run's own, removed at the end: the emulator's store and
// level files live there, never in the device's.
class RunFolder {
public:
    RunFolder() {
        // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
        // mutable string; afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-round-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the round");
        path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        // The overload with an error_code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The tool's network is always up; the local server needs none anyway.
class OnlineNetwork : public INetworkManager {
public:
    // There is nothing to wait for, so the callback runs before this returns. An empty
    // std::function would throw when called, hence the test.
    void alertNoInternet(std::function<void()> func, bool) override {
        if (func) func();
    }
    bool isAvailable() const override { return true; }
    bool isWiFi() const override { return true; }
    void destroy() override {}
};

// Prints every command the facade hands to the connection, then passes it on.
class PrintingConnection : public IBackendConnection {
public:
    // Takes over the inner connection but only refers to the stream, which must outlive this
    // object.
    PrintingConnection(std::unique_ptr<IBackendConnection> inner, std::ostream& out)
        : inner_(std::move(inner)), out_(out) {}
    void sendMessage(BackendMessage m, Callback callback) override {
        // An authentication message shows only its event name; the other messages show title,
        // event and data.
        if (m.title() == BackendProtocol::AUTH)
            out_ << runtime::Json{{"handshake", m.event()}}.dump() << "\n";
        else
            out_ << runtime::Json{{"server", {{"title", m.title()}, {"event", m.event()}, {"data", m.data()}}}}.dump()
                 << "\n";
        // The message is moved away here, so everything that reads it has to stay above. Its line
        // also comes out ahead of whatever the inner connection does with it.
        inner_->sendMessage(std::move(m), std::move(callback));
    }
    void setServerHost(std::string host) override { inner_->setServerHost(std::move(host)); }
    void setSessionKey(std::string key) override { inner_->setSessionKey(std::move(key)); }

private:
    std::unique_ptr<IBackendConnection> inner_;
    std::ostream& out_;
};

// Prints the round's app-wide notifications as they come.
class NotificationPrinter : public NotificationObserver {
public:
    NotificationPrinter(std::ostream& out, std::vector<std::string> names) : out_(out), names_(std::move(names)) {
        // The name is passed both as the notification and as the method. notificationHandler
        // prints the method it is asked for, so the two must stay equal.
        for (const auto& n : names_) NotificationCenter::addObserver(n, *this, n);
    }
    ~NotificationPrinter() override {
        // Repeats the constructor's arguments name by name, so that no registration outlives this
        // object.
        for (const auto& n : names_) NotificationCenter::removeObserver(n, *this, n);
    }
    NotificationHandler notificationHandler(std::string_view method) override {
        std::string name(method);
        // The name is captured as a string of its own, because the string_view need not live as
        // long as the handler. The printer is captured by pointer, so the handler must not run
        // after its destruction.
        return [this, name](const std::any& data) {
            runtime::Json line{{"notification", name}};
            // The pointer form of any_cast gives null for another type or an empty any, so such
            // notifications print their name alone.
            if (auto end = std::any_cast<LevelEndData>(&data)) {
                line["data"] = {{"retry", end->retry}, {"next", end->next}, {"share", end->share}, {"won", end->won}};
                levelEnded = true;
            }
            out_ << line.dump() << "\n";
        };
    }
    // Set by a notification that carries LevelEndData and not cleared again; the last wait of
    // playModuleRound looks at it, and the result reports it as level_end.
    bool levelEnded = false;

private:
    std::ostream& out_;
    std::vector<std::string> names_;
};

}  // namespace

// A lost or unfinished round answers 0 just as a won one does. A LevelFileError is not caught
// here: it reaches main, which turns it into status 2.
int playModuleRound(const RoundScript& script, std::ostream& out) {
    // Read here first, so that a file the round cannot use ends the run with its reason (LevelFileError).
    (void)LevelData::fromText(script.levelText);
    Constants::reset();
    Constants::init(script.constants);
    PricesStorage::init(script.prices);
    GameBonusStorage::reset();
    GameBonusStorage::init(script.bonuses);

    // The options and services below hold plain pointers to these locals. They are declared before
    // the backend and the facade, and so destroyed after them.
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    runtime::SeededRandom random{script.seed};
    // The global source points at a local, so both returns below set it back to null first.
    Random::setSource(&random);
    GameCardAction::resetUidCounter();
    runtime::HttpClient http;
    runtime::EventDispatcher application;

    // The game's own connection to the offline emulator, which serves the
    // script's level as the packed copy of level 1-1, and its local server.
    RunFolder folder;
    // Folder 1 and file 1.1.json spell LevelId(1, 1), which facade->start asks for later; change
    // one and the other has to follow.
    const std::filesystem::path packed = folder.path() / "packed" / "levels" / "encrypted" / "1";
    std::filesystem::create_directories(packed);
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // request can read it.
    std::ofstream(packed / "1.1.json", std::ios::binary) << script.levelText;
    DelayedCall delayedCall;
    OnlineNetwork network;
    MobileBackendOptions options;
    options.timers = &timers;
    options.http = &http;
    options.delayedCall = &delayedCall;
    options.network = &network;
    options.application = &application;
    options.version = "0.1.0";
    // Nothing has been put in the first place; the second holds the level file just written.
    options.levelPlaces = {folder.path() / "storage", folder.path() / "packed", {}, {}};
    options.localServer = true;
    options.firstStartFile = runtime::Files::installFolder() / LocalEmulatorServer::FIRST_START_PATH;
    options.save = std::make_shared<SharedObjectSaveManager>(folder.path() / "plk.sol");
    BackendServer::Hooks hooks;
    bool loginFailed = false;
    hooks.loginFailed = [&] { loginFailed = true; };
    // Copied now, because the options are moved into the connection in the next statement.
    hooks.version = options.version;
    BackendServer backend(std::make_unique<PrintingConnection>(makeMobileBackendConnection(std::move(options)), out),
                          std::move(hooks));
    Player player;
    // Profiles from the backend go into the same Player that the services hand to the facade, so
    // the round sees the stock and coins of the login.
    backend.setOnProfileUpdate([&player](const runtime::Json& profile) { player.updateProfile(profile); });
    BackendGameProxy& proxy = *backend.getProxyByClass<BackendGameProxy>();
    NullableDataCryptographer cryptographer;
    StackLayerManager layers;
    PassedRoundLearning learning;
    ImmediateGameViewPreparation preparation;

    GameModuleServices services;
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
    services.coinsGame = GameType::isCoinsGame();
    services.makeGameEndCharacter = [] { return std::make_shared<StillGameEndCharacter>(); };

    // Registered before the facade is made, so that the first LEVEL_LOADED is printed too.
    NotificationPrinter printer(out, {GameFacadeNotifications::LEVEL_LOADED, GameFacadeNotifications::GAME_LAYER_READY,
                                      MainLayerNotifications::LEVEL_END});
    auto facade = std::make_unique<GameFacade>(services);
    // One frame of everything that moves by itself. The timers are updated after the clock has
    // advanced, so that they see the new time. A wait is asked of HTTP only while a request is
    // active; otherwise game time runs as fast as the loop does.
    auto frame = [&] {
        // This call takes seconds: 100 / 1000.0 gives 0.1, where an integer division would give 0.
        delayedCall.advanceTime(kFrameMs / 1000.0);
        http.waitAndPoll(http.activeCount() ? 20 : 0);
        clock.advance(kFrameMs);
        timers.update();
    };
    // Looked up anew at each call, and null as long as the facade has no context or the context no
    // model.
    auto model = [&]() -> std::shared_ptr<GameModel> {
        return facade->context() ? facade->context()->injector().tryGetInstance<GameModel>() : nullptr;
    };
    // Inside the lambda the named event is an lvalue, which dispatch can take by reference; it
    // lives until the caller's statement ends.
    auto send = [&](runtime::Event&& e) { facade->bus()->dispatch(e); };
    // Tests the condition before each frame, so one that already holds costs no time. The answer
    // is the condition's last value: false means the frame limit was reached first.
    auto runUntil = [&](auto done) {
        for (int i = 0; i < kFrameLimit && !done(); ++i) frame();
        return done();
    };

    facade->bus()->onDispatch = [&out](const runtime::Event& e) { out << runtime::Json{{"bus", e.type()}}.dump() << "\n"; };
    // The start-up handshake first: version check and login through the local server.
    backend.connect(nullptr, "local", [](const runtime::Json&) {});
    // Success shows in loggedIn, failure in the flag the hook sets. If neither comes within the
    // frame limit, the run is treated as a failed login too.
    runUntil([&] { return backend.loggedIn() || loginFailed; });
    if (!backend.loggedIn()) {
        out << runtime::Json{{"result", {{"level_end", false}, {"login", false}}}}.dump() << "\n";
        facade->destroy();
        Random::setSource(nullptr);
        return 3;
    }
    facade->start(LevelId(1, 1), 0, std::nullopt);
    // A dialog ends the wait as well, since a level that cannot be had shows one and leaves
    // levelData null.
    runUntil([&] { return facade->levelData() != nullptr || !layers.shownDialogs().empty(); });
    // No view plays an animation here, so its end is announced at once; the next wait looks for
    // the first entry in the action log.
    NotificationCenter::post(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);
    runUntil([&] {
        auto m = model();
        return (m && !m->actionsLog().empty()) || !layers.shownDialogs().empty();
    });

    // A step as the views and the HUD would send it.
    runtime::Json refused = runtime::Json::array();
    // The bus gives no answer to a step, so the action log is compared before and after it. The
    // index counts from 0.
    auto play = [&](size_t index, const std::string& move) {
        auto m = model();
        if (!m || m->isFinished()) {
            refused.push_back({{"step", index}, {"move", move}, {"reason", "the round is over"}});
            return;
        }
        // The shared pointer keeps this model alive through the frames below, so its log can still
        // be compared when the step ends the round.
        const size_t logBefore = m->actionsLog().size();
        if (move.rfind("card:", 0) == 0) {
            const std::string id = move.substr(5);
            // Nine digits reach 999999999 at most, which fits in int32_t, so neither stoul nor the
            // cast can overflow.
            if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) {
                refused.push_back({{"step", index}, {"move", move}, {"reason", "not a card id"}});
                return;
            }
            send(CardClickedEvent(CardClickedEvent::CARD_CLICKED, int32_t(std::stoul(id))));
        } else if (move == "deck") {
            send(GameViewEvent(GameViewEvent::DECK_CLICKED));
        } else if (move == "open") {
            send(GameViewEvent(GameViewEvent::DECK_OPENED_CARD_CLICKED));
        } else if (move == "undo") {
            send(GameHUDEvent(GameHUDEvent::UNDO_CLICKED));
        } else if (move.rfind("booster:", 0) == 0) {
            send(GameHUDEvent(GameHUDEvent::BOOSTER_CLICKED, runtime::Json{{"booster", move.substr(8)}}));
            // Without the booster in stock the purchase dialog asks; the script buys.
            if (auto d = layers.currentDialog(); d && d->isKind(GameDialog::BUY_BOOSTER)) {
                d->press("buy");
                layers.hideDialog();
            }
        } else if (move == "wild") {
            send(GameHUDEvent(GameHUDEvent::WILD_CARD_CLICKED));
        } else if (move == "streak") {
            send(GameHUDEvent(GameHUDEvent::TAKE_STREAK_METER_BONUS));
        } else if (move == "playon") {
            auto d = layers.currentDialog();
            if (!d || !d->isKind(GameDialog::NO_TURNS)) {
                refused.push_back({{"step", index}, {"move", move}, {"reason", "play-on is offered only when no turns are left"}});
                return;
            }
            d->press("playOn", d->data);
        } else if (move == "end") {
            send(GameHUDEvent(GameHUDEvent::EXIT_CLICKED));
        } else {
            refused.push_back({{"step", index}, {"move", move}, {"reason", "unknown step"}});
            return;
        }
        // Half a second of animations, and the no-turns offer when it comes.
        for (int i = 0; i < 6; ++i) frame();
        // With 12 entries before and 12 after the six frames, a step in a running round counts as
        // refused. One that finished the round counts as taken, and a play-on is not judged by the
        // log.
        if (m->actionsLog().size() == logBefore && !m->isFinished() && move != "playon")
            refused.push_back({{"step", index}, {"move", move}, {"reason", "the round did not take the step"}});
    };

    // Without a model the level did not load; the steps are skipped and the alert is dealt with
    // below.
    if (model()) {
        if (script.autoPlay) {
            for (size_t i = 0; i < 2000; ++i) {
                auto m = model();
                if (!m || m->isFinished()) break;
                if (auto d = layers.currentDialog(); d && d->isKind(GameDialog::NO_TURNS)) {
                    // No frame runs on this path, but i still counts, so a dialog that stays open
                    // cannot hold the loop beyond 2000 passes.
                    d->press("end");
                    continue;
                }
                const auto hints = m->getHints().primary();
                // The first hint can be the open deck card itself, which has its own step and is
                // not sent as a field card.
                if (!hints.empty() && hints.front() == m->openedDeckCard())
                    play(i, "open");
                else if (!hints.empty())
                    play(i, "card:" + std::to_string(hints.front()->id()));
                else if (m->cardsInDeck() > 0)
                    play(i, "deck");
                else
                    play(i, "end");
            }
        } else {
            for (size_t i = 0; i < script.moves.size(); ++i) play(i, script.moves[i]);
        }
        // A lost round offers play-on first: the script declines.
        if (auto d = layers.currentDialog(); d && d->isKind(GameDialog::NO_TURNS) && model() && !model()->isFinished())
            d->press("end");
    }
    // A script that stops in mid-round may use up the whole frame limit here and then reports
    // level_end as false.
    runUntil([&] { return printer.levelEnded || (layers.currentDialog() && layers.currentDialog()->isKind(GameDialog::RELOAD)); });
    // An alert (a level that could not be had) is closed by the player.
    if (auto d = layers.currentDialog(); d && d->isKind(GameDialog::ALERT)) d->press("confirm");

    runtime::Json result = {{"level_end", printer.levelEnded}};
    if (auto m = model()) {
        result["won"] = m->won();
        result["score"] = m->scoresCounter() ? m->scoresCounter()->totalScore() : 0;
        // This is the mask itself, whereas playRound puts the number of stars under the same key.
        result["stars"] = m->won() ? m->starMeter().currentStars().mask() : 0;  // a lost round earns none
        result["cards_left"] = m->cardsLeft();
        result["deck_left"] = m->cardsInDeck();
        result["actions"] = m->actionsLog().size();
    }
    // Refusals were gathered during play and come out together here, so the step number is what
    // ties them to the trace above.
    for (const auto& r : refused) out << runtime::Json{{"refused", r}}.dump() << "\n";
    // The facade goes while its services and the random source are still in place, and what it
    // prints while closing comes ahead of the result line.
    facade->destroy();
    facade.reset();
    Random::setSource(nullptr);
    out << runtime::Json{{"result", result}}.dump() << "\n";
    return 0;
}

}  // namespace game
