#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "core/destroyer/CommandMapDestroyer.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/FunctionDestroyer.h"
#include "mvc/EventCommandMap.h"
#include "mvc/IConfig.h"
#include "mvc/Injector.h"
#include "mvc/MediatorMap.h"

namespace game {

class GameModel;
class GameExternalWorldService;
class GameBackendService;
class ICardsParallax;
class IRoundBus;
struct GameModuleServices;

// The round's context configuration: creates the model, maps what commands and
// mediators need, pairs the views with their mediators and fills the
// event-to-command table. Every mapping it makes goes into its `Destroyer`,
// which the destroy command tears down (commands, then mediators, then
// injections, then the parallax and the model). Subclasses (the tutorial's)
// call the base steps and add their own.
class GameContextConfig : public mvc::IConfig {
public:
    explicit GameContextConfig(mvc::Injector& injector);
    void configure() override;

protected:
    virtual std::shared_ptr<GameModel> createGameModel();
    virtual void createParallax();
    virtual void mapInjections();
    virtual void injectAll();
    virtual void mapMediators();
    virtual void mapCommands();
    virtual void clearVariables();

    // Maps the type with its event class to the command, undone by the destroyer.
    template <typename C, typename E>
    void mapCommand(const std::string& eventType) {
        commandMap_->map<C, E>(eventType);
        destroyer_->addChild(std::make_shared<CommandMapDestroyer>(commandMap_, eventType, std::type_index(typeid(E))));
    }
    // Maps the type to the value (none maps the type to none), undone by the destroyer.
    template <typename T>
    void mapInjection(std::shared_ptr<T> value) {
        injector_.mapValue<T>(std::move(value));
        mvc::Injector* injector = &injector_;
        destroyer_->addChild(std::make_shared<FunctionDestroyer>([injector] {
            if (injector->hasMapping<T>()) injector->unmap<T>();
        }));
    }

    mvc::Injector& injector_;
    std::shared_ptr<mvc::EventCommandMap> commandMap_;
    std::shared_ptr<mvc::MediatorMap> mediatorMap_;
    std::shared_ptr<IRoundBus> bus_;
    std::shared_ptr<GameModuleServices> services_;
    std::shared_ptr<GameExternalWorldService> world_;
    std::shared_ptr<GameBackendService> backendService_;
    std::shared_ptr<Destroyer> destroyer_;
    std::shared_ptr<GameModel> model_;
    std::shared_ptr<ICardsParallax> parallax_;
};

}  // namespace game
