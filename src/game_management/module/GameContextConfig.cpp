/*
 * Wires one round together inside an injector: it builds the model, publishes the shared objects,
 * pairs views with mediators and binds event types to commands. The constructor collects what the
 * context already offers, and configure() runs the steps in a fixed order. Each step registers its
 * own undoing with a shared destroyer, so the order of set-up also decides the order of teardown.
 * Once configure() ends, this object has let go of the round, which lives on through the
 * injector's mappings and the destroyer.
 */
#include "game_management/module/GameContextConfig.h"

#include <stdexcept>

#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/GameBackendService.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/commands/RoundCommands.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_management/module/standin/StandInViews.h"

namespace game {

// The command map, mediator map and module services are required. The external world and the
// backend service are optional, and later steps check them for null.
GameContextConfig::GameContextConfig(mvc::Injector& injector)
    : injector_(injector),
      commandMap_(injector.getInstance<mvc::EventCommandMap>()),
      mediatorMap_(injector.getInstance<mvc::MediatorMap>()),
      services_(injector.getInstance<GameModuleServices>()),
      world_(injector.tryGetInstance<GameExternalWorldService>()),
      backendService_(injector.tryGetInstance<GameBackendService>()) {
    bus_ = injector.tryGetInstance<IRoundBus>();
    if (!bus_) {
        // Without a bus from the facade, the context's own dispatcher serves.
        bus_ = std::make_shared<ContextRoundBus>(injector.getInstance<runtime::EventDispatcher>());
        // Mapped so that later lookups, such as the one in GameBackendService::inject(), find the
        // same bus the model gets. It goes straight to the injector because mapInjection() needs
        // destroyer_, which does not exist until configure().
        injector.mapValue<IRoundBus>(bus_);
    }
}

// Meant to run once: clearVariables() empties bus_, world_ and backendService_ at the end, and the
// constructor alone fills them. A subclass that maps more must do so before that last step, since
// mapCommand() and mapInjection() both use destroyer_.
void GameContextConfig::configure() {
    // Comes first because every later step adds children to it.
    destroyer_ = std::make_shared<Destroyer>();
    model_ = createGameModel();
    // The lambda holds its own share of the model, so the model stays alive after clearVariables()
    // until the destroyer has run it.
    destroyer_->addChild(std::make_shared<FunctionDestroyer>([model = model_] { model->destroy(); }));
    createParallax();
    if (parallax_) destroyer_->addChild(parallax_);
    mapInjections();
    // Must follow mapInjections(): the services look up the model and the budget here, and would
    // get nothing if these were not mapped yet.
    injectAll();
    mapMediators();
    // Held weakly so that the destroyer does not prolong the mediator map's life; if the map is
    // already gone there is nothing to unmediate.
    destroyer_->addChild(std::make_shared<FunctionDestroyer>(
        [map = std::weak_ptr<mvc::MediatorMap>(mediatorMap_)] {
            if (auto m = map.lock()) m->unmediateAll();
        }));
    mapCommands();
    clearVariables();
}

std::shared_ptr<GameModel> GameContextConfig::createGameModel() {
    const GameModuleServices& s = *services_;
    // These three are dereferenced just below, so a missing one is refused here. The other
    // services are passed on as they are and may be absent.
    if (!s.clock || !s.timers || !s.random) throw std::logic_error("a round needs a clock, timers and a random source");
    RoundServices round{*s.clock, *s.timers, *s.random};
    round.player = s.player;
    round.sounds = s.sounds;
    round.learning = s.learning;
    round.paymentLog = s.paymentLog;
    round.wildCardStore = s.wildCardStore;
    round.coinsPlate = s.hud();
    round.coinsGame = s.coinsGame;
    round.purchaseOverlayAvailable = s.purchaseOverlayAvailable;
    // The model receives a plain bus pointer and gains no share in the bus from this call, so bus_
    // has to be set by now; the constructor sees to that.
    return std::make_shared<GameModel>(round, bus_.get());
}

void GameContextConfig::createParallax() {
    // Both a missing factory and a factory that returns nothing leave parallax_ null, and the
    // round goes on without the effect.
    parallax_ = services_->makeCardsParallax ? services_->makeCardsParallax() : nullptr;
    if (!parallax_) return;
    CardsParallaxLayers config;
    config.layerDeltaX = 70;
    config.layerDeltaY = 70;
    config.layerDeltaC = 0.8;
    config.layerZeroNum = 0;
    config.layerZeroDeltaX = 80;
    config.layerZeroDeltaY = 45;
    // Configured before mapInjections() publishes it, so whoever has it injected finds the layers
    // already set.
    parallax_->setLayersConfig(config);
}

void GameContextConfig::mapInjections() {
    mapInjection<GameModel>(model_);
    // No member keeps the budget: it is reached through this mapping, and GameBackendService holds
    // it only weakly.
    mapInjection<GamePlayerBudget>(std::make_shared<GamePlayerBudget>(services_->coinsGame, services_->paymentLog));
    mapInjection<Destroyer>(destroyer_);
    // May map a null parallax, which records the type as mapped to none.
    mapInjection<ICardsParallax>(parallax_);
}

void GameContextConfig::injectAll() {
    if (model_) injector_.injectInto(*model_);
    if (world_) injector_.injectInto(*world_);
    if (backendService_) injector_.injectInto(*backendService_);
}

void GameContextConfig::mapMediators() {
    // The round's layer and its scenery, field, HUD and overlay views; the
    // module's stand-ins when nothing gives the round its views.
    if (services_->gameViews) {
        services_->gameViews->mapMediators(*mediatorMap_);
        return;
    }
    mediatorMap_->map<StandInBackgroundView, StandInBackgroundMediator>();
    mediatorMap_->map<StandInHUDView, StandInHUDMediator>();
    mediatorMap_->map<StandInFieldView, StandInFieldMediator>();
    mediatorMap_->map<StandInOverlayView, StandInOverlayMediator>();
}

// Each row ties an event type and its event class to a command. The class has to be the one the
// event is dispatched as, and it is also what the undoing uses to find the row. One command may
// serve several types, and one type may start several commands.
void GameContextConfig::mapCommands() {
    mapCommand<AddCoinsCommand, GameCoinsUpdateEvent>(GameCoinsUpdateEvent::COINS_RECEIVED);
    mapCommand<AddCoinsCommand, GameCoinsUpdateEvent>(GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO);
    // The same command answers the HUD's wild card click and a successful purchase.
    mapCommand<UseWildCardCommand, WildCardManagerEvent>(WildCardManagerEvent::PURCHASE_SUCCESS);
    mapCommand<GameActionPerformedCommand, GameModelActionEvent>(GameModelActionEvent::ACTIONS_PERFORMED);
    mapCommand<GameEndCommand, GameModelEvent>(GameModelEvent::GAME_END);
    mapCommand<FinishGameCommand, GameModelEvent>(GameModelEvent::FINISH_GAME);
    // A game found invalid leaves the round by the same command as a normal finish.
    mapCommand<FinishGameCommand, GameModelEvent>(GameModelEvent::GAME_INVALID);
    mapCommand<NoTurnsCommand, GameModelEvent>(GameModelEvent::NO_TURNS);
    mapCommand<EndGameCommand, GameHUDEvent>(GameHUDEvent::EXIT_CLICKED);
    mapCommand<ShowSettingsCommand, GameHUDEvent>(GameHUDEvent::SETTINGS_CLICKED);
    mapCommand<PlayOnCommand, GameHUDEvent>(GameHUDEvent::PLAY_ON_CLICKED);
    mapCommand<UseWildCardCommand, GameHUDEvent>(GameHUDEvent::WILD_CARD_CLICKED);
    mapCommand<UseBoosterCommand, GameHUDEvent>(GameHUDEvent::BOOSTER_CLICKED);
    mapCommand<ApplyActiveBoostersCommand, GameHUDEvent>(GameHUDEvent::APPLY_BOOSTERS);
    mapCommand<UndoCommand, GameHUDEvent>(GameHUDEvent::UNDO_CLICKED);
    mapCommand<OpenHelpCommand, GameHUDEvent>(GameHUDEvent::HELP_CLICKED);
    mapCommand<TakeStreakBonusCommand, GameHUDEvent>(GameHUDEvent::TAKE_STREAK_METER_BONUS);
    mapCommand<GameReadyCommand, GameViewEvent>(GameViewEvent::FIELD_PREPARED);
    mapCommand<StartGameCommand, GameViewEvent>(GameViewEvent::START_ANIMATION_FINISHED);
    // A won round's report goes as the last card falls, so that a program
    // closed during the celebration keeps the win; a lost one's once its end
    // animation has played (a round that ends lost may still be played on).
    mapCommand<ValidateGameCommand, GameModelEvent>(GameModelEvent::GAME_END);
    mapCommand<ValidateGameCommand, GameViewEvent>(GameViewEvent::GAME_COMPLETE);
    // The type strings come from the Starling event class, while the rows are keyed by
    // GameBackgroundViewEvent.
    mapCommand<StartAnimationFinishedCommand, GameBackgroundViewEvent>(
        StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED);
    mapCommand<BackgroundInitedCommand, GameBackgroundViewEvent>(StarlingGameBackgroundViewEvent::BACKGROUND_INITED);
    mapCommand<OpenNextDeckCard, GameViewEvent>(GameViewEvent::DECK_CLICKED);
    mapCommand<TryUseDeckOpenedCard, GameViewEvent>(GameViewEvent::DECK_OPENED_CARD_CLICKED);
    mapCommand<StartBackgroundShakeAnimationCommand, GameViewEvent>(GameViewEvent::SHAKE_BACKGROUND);
    mapCommand<UseCardCommand, CardClickedEvent>(CardClickedEvent::CARD_CLICKED);
    mapCommand<ShowLuckyCardDialogCommand, GameViewEvent>(GameViewEvent::LUCKY_CARD_GAINED);
    mapCommand<UpdateSurplusesScoreCountCommand, GameViewEvent>(GameViewEvent::SURPLUS_ANIMATION_SHOWN);
    mapCommand<UpdateGoodGameBonusCountCommand, GameViewEvent>(GameViewEvent::GOOD_GAME_BONUS_SHOWN);
    mapCommand<UpdateUseCardScoreCountCommand, GameViewEvent>(GameViewEvent::CARD_ACTION_SHOWN);
    mapCommand<SpecialCardLearningEndCommand, GameOverlayEvent>(GameOverlayEvent::SPECIAL_CARD_LEARNING_HIDDEN);
    mapCommand<PrepareEndGameCoinsAnimationCommand, GameOverlayEvent>(GameOverlayEvent::PREPARE_END_GAME_COINS);
    mapCommand<PrepareLevelCommand, LevelReceivedEvent>(LevelReceivedEvent::LEVEL_RECEIVED);
    mapCommand<InitGameBackgroundCommand, ExternalEvent>(ExternalEvent::INIT_BACKGROUND);
    mapCommand<StartAnimationCommand, ExternalEvent>(ExternalEvent::START_ANIMATION);
    // One command handles both directions, so it has to tell pause from unpause by the event's
    // type.
    mapCommand<PauseCommand, ExternalEvent>(ExternalEvent::PAUSE_GAME);
    mapCommand<PauseCommand, ExternalEvent>(ExternalEvent::UNPAUSE_GAME);
    mapCommand<DestroyGameCommand, ExternalEvent>(ExternalEvent::DESTROY);
    mapCommand<FreeUndoCommand, ExternalEvent>(ExternalEvent::FREE_UNDO);
    mapCommand<FreeAddCardsCommand, ExternalEvent>(ExternalEvent::FREE_ADD_CARDS);
}

// Drops this object's shares only. The maps and services_ are kept, and the model and parallax
// live on through the destroyer's children.
void GameContextConfig::clearVariables() {
    destroyer_.reset();
    model_.reset();
    parallax_.reset();
    world_.reset();
    backendService_.reset();
    bus_.reset();
}

}  // namespace game
