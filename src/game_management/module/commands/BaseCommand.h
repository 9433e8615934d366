#pragma once

#include <memory>

#include "core/logger/Log.h"
#include "core/utils/ClassName.h"
#include "game_management/game/events/IRoundBus.h"
#include "mvc/Command.h"
#include "mvc/Injector.h"
#include "runtime/Event.h"

namespace game {

class GameModel;
class GamePlayerBudget;
class GameExternalWorldService;
class GameBackendService;
struct GameModuleServices;

// The base of every round command: built for one event with the context's
// injections, run once and dropped. `execute` logs which command runs; every
// command calls it first.
class BaseCommand : public mvc::Command {
public:
    explicit BaseCommand(mvc::Injector& injector) : injector_(injector), event_(injector.getInstance<runtime::Event>()) {}
    void execute() override { Log::i("Execute: " + getQualifiedClassName(*this)); }

protected:
    std::shared_ptr<GameModel> model() const { return injector_.tryGetInstance<GameModel>(); }
    std::shared_ptr<GamePlayerBudget> budget() const { return injector_.tryGetInstance<GamePlayerBudget>(); }
    std::shared_ptr<GameExternalWorldService> world() const { return injector_.tryGetInstance<GameExternalWorldService>(); }
    std::shared_ptr<GameBackendService> backend() const { return injector_.tryGetInstance<GameBackendService>(); }
    std::shared_ptr<GameModuleServices> services() const { return injector_.tryGetInstance<GameModuleServices>(); }
    std::shared_ptr<IRoundBus> bus() const { return injector_.tryGetInstance<IRoundBus>(); }
    // Sends an event on the round's bus (when somebody listens).
    void send(runtime::Event& event) const {
        if (auto b = bus(); b && b->hasListenerOrCommand(event.type())) b->dispatch(event);
    }
    template <typename E>
    std::shared_ptr<E> eventAs() const {
        return std::dynamic_pointer_cast<E>(event_);
    }
    const runtime::Event& event() const { return *event_; }

    mvc::Injector& injector_;
    std::shared_ptr<runtime::Event> event_;
};

}  // namespace game
