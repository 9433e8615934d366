/*
 * Wires up one totem round: puts the model and a destroyer into the injector, pairs views with
 * mediators and ties event types to commands. The constructor looks up what the context already
 * holds, and configure() does the mapping, queuing an undo step beside each one it makes. Those
 * helpers write to destroyer_, so it has to exist before they run. configure() ends by dropping
 * its members and so runs once per object.
 */
#include "game_management/module/totem/TotemGameContextConfig.h"

#include "core/destroyer/FunctionDestroyer.h"
#include "core/logger/Log.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/totem/StandInTotemViews.h"
#include "game_management/module/totem/TotemCommands.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameBackendService.h"
#include "game_management/module/totem/TotemGameExternalWorldService.h"
#include "game_management/module/totem/TotemGameModel.h"
#include "game_management/module/totem/TotemModuleServices.h"

namespace game::totem {

TotemGameContextConfig::TotemGameContextConfig(mvc::Injector& injector)
    : injector_(injector),
      commandMap_(injector.getInstance<mvc::EventCommandMap>()),
      mediatorMap_(injector.getInstance<mvc::MediatorMap>()),
      services_(injector.tryGetInstance<TotemModuleServices>()),
      world_(injector.tryGetInstance<TotemGameExternalWorldService>()),
      backend_(injector.tryGetInstance<TotemGameBackendService>()) {
    // A bus mapped earlier is reused, as when the facade maps its own. Otherwise one is built over
    // this context's event dispatcher and mapped, so that the model and the external service can
    // look it up in inject().
    bus_ = injector.tryGetInstance<IRoundBus>();
    if (!bus_) {
        bus_ = std::make_shared<ContextRoundBus>(injector.getInstance<runtime::EventDispatcher>());
        injector.mapValue<IRoundBus>(bus_);
    }
}

template <typename T>
void TotemGameContextConfig::mapInjection(std::shared_ptr<T> value) {
    injector_.mapValue<T>(std::move(value));
    // The undo step holds the injector rather than this config, so it can run after the config is
    // gone. The injector itself must still exist then.
    mvc::Injector* injector = &injector_;
    destroyer_->addChild(std::make_shared<FunctionDestroyer>([injector] {
        if (injector->hasMapping<T>()) injector->unmap<T>();
    }));
}

void TotemGameContextConfig::configure() {
    destroyer_ = std::make_shared<Destroyer>();
    model_ = std::make_shared<TotemGameModel>();
    // Added first, so the reverse teardown reaches the model after the commands, mediators and
    // mappings have been undone.
    destroyer_->addChild(model_);
    mapInjection<TotemGameModel>(model_);
    mapInjection<Destroyer>(destroyer_);
    injector_.injectInto(*model_);
    if (world_) injector_.injectInto(*world_);
    if (backend_) injector_.injectInto(*backend_);
    mapMediators();
    // The weak reference keeps the queued step from prolonging the mediator map's life; a map
    // already gone is skipped.
    destroyer_->addChild(std::make_shared<FunctionDestroyer>([map = std::weak_ptr<mvc::MediatorMap>(mediatorMap_)] {
        if (auto m = map.lock()) m->unmediateAll();
    }));
    Log::app("TotemGameContextConfig", "MAP MEDIATORS");
    mapCommands();
    // From here on only the destroyer (reached through the injector) knows the mappings.
    commandMap_.reset();
    mediatorMap_.reset();
    bus_.reset();
    services_.reset();
    world_.reset();
    backend_.reset();
    destroyer_.reset();
    model_.reset();
}

void TotemGameContextConfig::mapMediators() {
    if (services_ && services_->views) {
        services_->views->mapMediators(*mediatorMap_);
        return;
    }
    mapStandInTotemMediators(*mediatorMap_);
}

void TotemGameContextConfig::mapCommands() {
    mapCommand<PrepareTotemGameCommand, TotemGameReceivedEvent>(TotemGameReceivedEvent::GAME_RECEIVED);
    mapCommand<GameReadyCommand, TotemGameViewEvent>(TotemGameViewEvent::FIELD_PREPARED);
    // The external service sends this type as a plain ExternalEvent, so the mapping names that
    // class although the constant belongs to TotemExternalEvent.
    mapCommand<StartAnimationCommand, ExternalEvent>(TotemExternalEvent::START_ANIMATION);
    mapCommand<StartAnimationFinishedCommand, TotemGameBackgroundViewEvent>(
        TotemGameBackgroundViewEvent::START_ANIMATION_FINISHED);
    mapCommand<StartGameCommand, TotemGameViewEvent>(TotemGameViewEvent::START_ANIMATION_FINISHED);
    mapCommand<SelectTotemCardCommand, TotemGameCardEvent>(TotemGameCardEvent::CARD_CLICKED);
    mapCommand<UseTotemCardCommand, TotemGameModelActionEvent>(TotemGameModelActionEvent::USE_TOTEM_CARD);
    mapCommand<TotemGameEndAnimationFinishedCommand, TotemGameViewEvent>(TotemGameViewEvent::END_ANIMATION_FINISHED);
    mapCommand<FinishTotemGameCommand, TotemGameModelEvent>(TotemGameModelEvent::GAME_END);
    mapCommand<DestroyGameCommand, ExternalEvent>(ExternalEvent::DESTROY);
}

}  // namespace game::totem
