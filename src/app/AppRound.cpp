// The hub's side of a round of cards: what a round reaches outside itself (the
// backend's game proxy, the player, the screen, sounds and texts) and the
// factory the level road makes rounds with.
#include "app/AppRound.h"

#include "app/AppFreeCoins.h"
#include "app/AppLearning.h"
#include "app/AppPaymentLog.h"
#include "app/AppShop.h"
#include "app/CommonHUDHub.h"
#include "app/LevelRoad.h"
#include "app/RoundLayers.h"

#include "app/Config.h"
#include "app/LearningAdapters.h"

#include "backend/BackendGameProxy.h"
#include "backend/BackendServer.h"
#include "dialogs/round/RoundLayerManager.h"
#include "dialogs/round/RoundStartLevelDialog.h"
#include "learning/LearningController.h"
#include "player/Player.h"
#include "screen/audio/AudioEngine.h"
#include "display/Stage.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "screen/layers/DisplayContent.h"
#include "screen/layers/ILayer.h"
#include "screen/layers/ResizeComponent.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "display/KeyboardEvent.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_view/FieldSounds.h"
#include "game_view/ViewEnv.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/field/CardsLayersParallax.h"
#include "game_view/layer/GameViews.h"
#include "graphics/characters/ChamGameEnd.h"
#include "runtime/Http.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "Round";

}  // namespace

// Everything a round is given, made once, on the first round of the run, when
// the backend, the audio engine and the layer manager all exist.
struct AppRound::Hub {
    Hub(const AppRound::Env& app, BackendServer& backend)
        : gameProxy(backend.getProxyByClass<BackendGameProxy>()),
          fieldSounds(*app.audio),
          layers(*app.layers, *app.roundLayers, LOG_TITLE),
          screens(app.layers) {
        LearningController* learningController = app.learning ? app.learning->controller() : nullptr;
        services.clock = &runtime::Clock::instance();
        services.timers = app.timers;
        services.random = app.random;
        services.http = &runtime::HttpClient::shared();
        services.network = app.network;
        services.application = &application;
        services.gameProxy = gameProxy;
        services.paymentLog = app.paymentLog ? &app.paymentLog->log() : nullptr;
        services.cryptographer = &cryptographer;
        services.player = app.player;
        // A lost round offers the map's start-level dialog again.
        services.startLevelDialog = app.startLevelDialog;
        services.layerManager = &layers;
        services.loc = [](const std::string& key) { return game::loc(key); };
        AudioEngine* audio = app.audio;
        services.playSound = [audio](const std::string& name) { audio->playSFXFromPool(name); };
        services.coinsGame = Config::isCoinsGame();
        // The tutorial's bookkeeping; a hub without one plays as after the tutorial.
        services.learning = learningController ? static_cast<IRoundLearning*>(learningController) : &learning;
        services.viewPreparation = &preparation;
        services.gameViews = &views;
        if (learningController) {
            views.fieldLearning = std::make_shared<FieldLearningOfController>(*learningController);
            views.hudLessons = std::make_shared<HudLessonsOfController>(*learningController);
        }
        // The game-end mascot stands on the screen's overlay, above every layer and dialog.
        mascotHost->setTouchable(false);
        screens->addChildToOverlay(mascotContent);
        services.makeGameEndCharacter = [this] {
            ChamGameEnd::Placement placement;
            placement.overlay = mascotHost;
            placement.gameWidth = screens->GAME_WIDTH();
            placement.gameHeight = screens->GAME_HEIGHT();
            placement.screenWidth = screens->size().screenWidth();
            placement.screenHeight = screens->size().screenHeight();
            placement.refresh = [this](ChamGameEnd::Placement& p) {
                p.gameWidth = screens->GAME_WIDTH();
                p.gameHeight = screens->GAME_HEIGHT();
                p.screenWidth = screens->size().screenWidth();
                p.screenHeight = screens->size().screenHeight();
            };
            return std::make_shared<ChamGameEnd>(placement);
        };
        services.makeCardsParallax = [] { return std::make_shared<CardsLayersParallax>(); };
        services.hubInitialised = true;
        if (app.shop) services.luckyCards = &app.shop->luckyCards();
        // The coins plate of the common HUD counts the round's coins and takes the victory's flights.
        services.commonHUD = app.commonHUD ? app.commonHUD() : nullptr;

        auto overlay = std::make_shared<OverlayServices>();
        overlay->playSound = services.playSound;
        overlay->loc = services.loc;
        overlay->coinsGame = services.coinsGame;
        overlay->coinsPlate = app.commonHUDHub ? app.commonHUDHub->victoryCoinsPlate() : nullptr;
        // The victory's video offer, answered through the click notification.
        if (app.freeCoins) {
            WinGameBonusCoinsController* winBonus = &app.freeCoins->winGameAdsController();
            overlay->winAdsAvailable = [winBonus](int32_t reward) { return winBonus->isAvailable(reward); };
            overlay->winAdsMultiplier = winBonus->multiplier();
        }
        overlay->englishLocale = !Localization::isInitialized() || Localization::locale().code() == "en";
        views.overlayServices = overlay;

        ViewEnv::setTimers(services.timers);
        ViewEnv::setSounds(&fieldSounds);
        // The game area follows a live resize, and the round's views lay themselves out
        // again. Made before any round's views, this is aligned before their own rules.
        sizeFollower->beforeUpdate = [this] { ViewEnv::setGameSize(screens->GAME_WIDTH(), screens->GAME_HEIGHT()); };
        // A key press reaches the round as the application's key event (the back key leaves it).
        keyListener = app.stage->addEventListener(display::DisplayEvent::KEY_DOWN, [this](runtime::Event& e) {
            application.dispatchEventWith(ApplicationEvents::KEY_DOWN, false,
                                          static_cast<int>(static_cast<display::KeyboardEvent&>(e).keyCode()));
        });
        stage = app.stage;
    }
    ~Hub() {
        sizeFollower->destroy();
        if (stage) stage->removeEventListener(keyListener);
        screens->removeChildFromOverlay(mascotContent);
        ViewEnv::setSounds(nullptr);
        ViewEnv::setTimers(nullptr);
    }

    // The deal's random source of each round when the run names a seed.
    runtime::SeededRandom roundRandom;
    BackendGameProxy* gameProxy;
    NullableDataCryptographer cryptographer;
    runtime::EventDispatcher application;
    AudioEngineFieldSounds fieldSounds;
    PassedRoundLearning learning;
    SceneryViewPreparation preparation;
    GameViews views;
    RoundLayers layers;
    LayerManager* screens;
    std::shared_ptr<display::Sprite> mascotHost = std::make_shared<display::Sprite>();
    DisplayContent mascotContent{mascotHost};
    GameModuleServices services;
    display::Stage* stage = nullptr;
    runtime::ListenerId keyListener = 0;
    std::unique_ptr<ResizeComponent> sizeFollower = std::make_unique<ResizeComponent>();
};

AppRound::AppRound(Env env) : env_(std::move(env)) {}

AppRound::~AppRound() = default;

std::shared_ptr<ILevelRound> AppRound::makeRound(const LevelId& levelId) {
    BackendServer* backend = env_.backend ? env_.backend() : nullptr;
    if (!backend || !env_.audio || !env_.layers || !env_.player) {
        Log::w(LOG_TITLE, "no round is made before the game has loaded");
        return nullptr;
    }
    if (!hub_) hub_ = std::make_unique<Hub>(env_, *backend);
    auto& roundHub_ = hub_;
    if (!roundHub_->gameProxy) {
        Log::w(LOG_TITLE, "no round is made: the backend has no game proxy");
        return nullptr;
    }
    // A run started with a seed deals every round from that seed, as the round tool does,
    // so a scripted run can play a known winning line.
    if (env_.seed) {
        roundHub_->roundRandom.seed(std::stoull(*env_.seed));
        roundHub_->services.random = &roundHub_->roundRandom;
    }
    // The game area follows the window; the views lay themselves out in it.
    ViewEnv::setGameSize(env_.layers->GAME_WIDTH(), env_.layers->GAME_HEIGHT());
    // While the tutorial runs, the bookkeeping picks the round: the tutorial's for its levels.
    LearningController* learning = env_.learning ? env_.learning->controller() : nullptr;
    if (learning && !learning->isLearningPassed())
        return std::make_shared<GameFacadeRound>(learning->createGameFacade(levelId, roundHub_->services));
    return GameFacadeRound::factory(roundHub_->services)(levelId);
}


}  // namespace game
