// The hub's side of a round of cards: what a round reaches outside itself (the
// backend's game proxy, the player, the screen, sounds and texts) and the
// factory the level road makes rounds with.
#include "app/App.h"
#include "app/RoundLayers.h"

#include "app/Config.h"
#include "app/LearningAdapters.h"

#include "backend/BackendGameProxy.h"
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
struct App::RoundHub {
    RoundHub(App& app)
        : gameProxy(app.backend_ ? app.backend_->getProxyByClass<BackendGameProxy>() : nullptr),
          fieldSounds(*app.audioEngine_),
          layers(*app.layerManager_, *app.roundLayers_, LOG_TITLE),
          screens(app.layerManager_.get()) {
        services.clock = &runtime::Clock::instance();
        services.timers = &app.host_.frameLoop().timers();
        services.random = &app.random_;
        services.http = &runtime::HttpClient::shared();
        services.network = app.networkManager_.get();
        services.application = &application;
        services.gameProxy = gameProxy;
        services.paymentLog = app.paymentLog_ ? &app.paymentLog_->log() : nullptr;
        services.cryptographer = &cryptographer;
        services.player = app.player_.get();
        // A lost round offers the map's start-level dialog again.
        services.startLevelDialog = app.roundStartLevel_.get();
        services.layerManager = &layers;
        services.loc = [](const std::string& key) { return game::loc(key); };
        AudioEngine* audio = app.audioEngine_.get();
        services.playSound = [audio](const std::string& name) { audio->playSFXFromPool(name); };
        services.coinsGame = Config::isCoinsGame();
        // The tutorial's bookkeeping; a hub without one plays as after the tutorial.
        services.learning = app.learningController_ ? static_cast<IRoundLearning*>(app.learningController_.get()) : &learning;
        services.viewPreparation = &preparation;
        services.gameViews = &views;
        if (app.learningController_) {
            views.fieldLearning = std::make_shared<FieldLearningOfController>(*app.learningController_);
            views.hudLessons = std::make_shared<HudLessonsOfController>(*app.learningController_);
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
        if (app.shop_) services.luckyCards = &app.shop_->luckyCards();
        // The coins plate of the common HUD counts the round's coins and takes the victory's flights.
        services.commonHUD = app.commonHUDController();

        auto overlay = std::make_shared<OverlayServices>();
        overlay->playSound = services.playSound;
        overlay->loc = services.loc;
        overlay->coinsGame = services.coinsGame;
        overlay->coinsPlate = app.commonHUD_ ? app.commonHUD_->victoryCoinsPlate() : nullptr;
        // The victory's video offer, answered through the click notification.
        if (app.freeCoins_) {
            WinGameBonusCoinsController* winBonus = &app.freeCoins_->winGameAdsController();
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
        keyListener = app.host_.stage().addEventListener(display::DisplayEvent::KEY_DOWN, [this](runtime::Event& e) {
            application.dispatchEventWith(ApplicationEvents::KEY_DOWN, false,
                                          static_cast<int>(static_cast<display::KeyboardEvent&>(e).keyCode()));
        });
        stage = &app.host_.stage();
    }
    ~RoundHub() {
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

std::shared_ptr<ILevelRound> App::makeRound(const LevelId& levelId) {
    if (!backend_ || !audioEngine_ || !layerManager_ || !player_) {
        Log::w(LOG_TITLE, "no round is made before the game has loaded");
        return nullptr;
    }
    if (!roundHub_) roundHub_ = std::make_shared<RoundHub>(*this);
    // Play was tapped: the pictures of the round's first frames decode on the
    // workers while the dialog closes and the level and its scenery load.
    for (const std::string& art : GameBackgroundDataStorage::roundStartArtResources()) decodeAhead(art);
    if (!roundHub_->gameProxy) {
        Log::w(LOG_TITLE, "no round is made: the backend has no game proxy");
        return nullptr;
    }
    // A run started with a seed deals every round from that seed, as the round tool does,
    // so a scripted run can play a known winning line.
    if (auto seed = launchParameters_.find("seed"); seed != launchParameters_.end()) {
        roundHub_->roundRandom.seed(std::stoull(seed->second));
        roundHub_->services.random = &roundHub_->roundRandom;
    }
    // The game area follows the window; the views lay themselves out in it.
    ViewEnv::setGameSize(layerManager_->GAME_WIDTH(), layerManager_->GAME_HEIGHT());
    // While the tutorial runs, the bookkeeping picks the round: the tutorial's for its levels.
    if (learningController_ && !learningController_->isLearningPassed())
        return std::make_shared<GameFacadeRound>(learningController_->createGameFacade(levelId, roundHub_->services));
    return GameFacadeRound::factory(roundHub_->services)(levelId);
}

std::shared_ptr<ILevelRound> App::LevelRoadWorld::createTutorialGameFacade(const LevelId& levelId) {
    return app_.makeRound(levelId);
}


}  // namespace game
