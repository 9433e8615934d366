#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "core/destroyer/CommandMapDestroyer.h"
#include "core/destroyer/Destroyer.h"
#include "mvc/EventCommandMap.h"
#include "mvc/IConfig.h"
#include "mvc/Injector.h"
#include "mvc/MediatorMap.h"

namespace game {
class IRoundBus;
}

namespace game::totem {

class TotemGameModel;
class TotemGameExternalWorldService;
class TotemGameBackendService;
struct TotemModuleServices;

// The totem round's context configuration: creates the model, maps what the
// commands and mediators take, pairs the views with their mediators and fills
// the event-to-command table. Every mapping goes into one `Destroyer`, which
// the destroy command tears down in reverse order.
class TotemGameContextConfig : public mvc::IConfig {
public:
    explicit TotemGameContextConfig(mvc::Injector& injector);
    void configure() override;

private:
    template <typename C, typename E>
    void mapCommand(const std::string& eventType) {
        commandMap_->map<C, E>(eventType);
        destroyer_->addChild(std::make_shared<CommandMapDestroyer>(commandMap_, eventType, std::type_index(typeid(E))));
    }
    template <typename T>
    void mapInjection(std::shared_ptr<T> value);
    void mapMediators();
    void mapCommands();

    mvc::Injector& injector_;
    std::shared_ptr<mvc::EventCommandMap> commandMap_;
    std::shared_ptr<mvc::MediatorMap> mediatorMap_;
    std::shared_ptr<IRoundBus> bus_;
    std::shared_ptr<TotemModuleServices> services_;
    std::shared_ptr<TotemGameExternalWorldService> world_;
    std::shared_ptr<TotemGameBackendService> backend_;
    std::shared_ptr<Destroyer> destroyer_;
    std::shared_ptr<TotemGameModel> model_;
};

}  // namespace game::totem
