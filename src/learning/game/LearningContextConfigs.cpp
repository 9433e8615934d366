/*
 * Builds the script for a tutorial round and connects it to the round's events. mapInjections
 * calls the virtual createService, so the two level configurations differ just in the service
 * class they name. The result is mapped under the base type, which is how the commands registered
 * in mapCommands find it through the injector.
 */
#include "learning/game/LearningContextConfigs.h"

#include "core/destroyer/FunctionDestroyer.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/GameBackendService.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "learning/game/BaseLearningService.h"
#include "learning/game/LearningLevelServices.h"
#include "learning/game/c/LearningCommands.h"

namespace game {

namespace {

// Collects what a script needs and constructs the given class. The bus, clock, timers and HUD are
// handed over as raw pointers, so they have to stay alive as long as the script uses them. When no
// LearningRoundEnv is mapped, deps.env keeps its empty functions, which the script tests before
// calling.
template <typename Service>
std::shared_ptr<BaseLearningService> make(mvc::Injector& injector, IRoundBus* bus, const GameModuleServices& services) {
    BaseLearningService::Deps deps;
    deps.bus = bus;
    deps.clock = services.clock;
    deps.timers = services.timers;
    deps.hud = services.hud();
    if (auto env = injector.tryGetInstance<LearningRoundEnv>()) deps.env = *env;
    return std::make_shared<Service>(std::move(deps));
}

}  // namespace

std::shared_ptr<BaseLearningService> BaseLearningContextConfig::createService() {
    return make<BaseLearningService>(injector_, bus_.get(), *services_);
}

std::shared_ptr<BaseLearningService> LearningFirstLevelContextConfig::createService() {
    return make<LearningFirstLevelService>(injector_, bus_.get(), *services_);
}

std::shared_ptr<BaseLearningService> LearningSecondLevelContextConfig::createService() {
    return make<LearningSecondLevelService>(injector_, bus_.get(), *services_);
}

void BaseLearningContextConfig::mapInjections() {
    GameContextConfig::mapInjections();
    // services_ must be set by now, as createService dereferences it.
    service_ = createService();
    destroyer_->addChild(service_);
    mapInjection<BaseLearningService>(service_);
}

void BaseLearningContextConfig::injectAll() {
    // The script gets the round's bus when it is made; nothing else is injected into it.
    GameContextConfig::injectAll();
}

void BaseLearningContextConfig::mapCommands() {
    GameContextConfig::mapCommands();
    mapCommand<LearningStartGameCommand, GameViewEvent>(GameViewEvent::START_ANIMATION_FINISHED.name());
    mapCommand<LearningForceHintsCommand, GameViewEvent>(GameViewEvent::LOCKED_DECK_CLICKED.name());
    mapCommand<LearningTextHiddenCommand, GameOverlayEvent>(GameOverlayEvent::LEARNING_TEXT_HIDDEN.name());
    mapCommand<LearningGameActionPerformedCommand, GameModelActionEvent>(GameModelActionEvent::ACTIONS_PERFORMED);
    // Each pair of opposite requests shares one command class, which reads the event type to tell
    // them apart.
    mapCommand<LearningPauseTimerCommand, LearningGameEvents>(LearningGameEvents::PAUSE_TIMER);
    mapCommand<LearningPauseTimerCommand, LearningGameEvents>(LearningGameEvents::UNPAUSE_TIMER);
    mapCommand<LearningLockDeckCommand, LearningGameEvents>(LearningGameEvents::LOCK_DECK);
    mapCommand<LearningLockDeckCommand, LearningGameEvents>(LearningGameEvents::UNLOCK_DECK);
    mapCommand<LearningLockFieldCommand, LearningGameEvents>(LearningGameEvents::LOCK_FIELD);
    mapCommand<LearningLockFieldCommand, LearningGameEvents>(LearningGameEvents::UNLOCK_FIELD);
}

void BaseLearningContextConfig::clearVariables() {
    GameContextConfig::clearVariables();
    // Gives up this configuration's own reference; the script lives on while another holder
    // remains.
    service_.reset();
}

}  // namespace game
