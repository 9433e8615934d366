#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_management/game/events/IRoundBus.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The base of the level screen's mediators: listens on the round's bus (the
// context's dispatcher) and on its view, dispatches on the bus, and removes
// every listener it added when it is destroyed.
class RoundMediator : public mvc::Mediator {
public:
    explicit RoundMediator(mvc::Injector& injector);
    ~RoundMediator() override;
    void destroy() override;

protected:
    using Handler = std::function<void(runtime::Event&)>;
    // A bus listener; with `once` it is removed before its first call runs.
    void listenBus(const std::string& type, Handler handler, bool once = false);
    // A listener on the view (or any dispatcher that outlives the mediator's listening).
    void listenOn(runtime::EventDispatcher& target, const std::string& type, Handler handler, bool once = false);
    void dispatchOnBus(runtime::Event& event);
    bool destroyed() const { return destroyed_; }

    mvc::Injector& injector_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<IRoundBus> bus_;

private:
    struct Listening {
        std::weak_ptr<void> owner;
        runtime::EventDispatcher* target;
        runtime::ListenerId id;
    };
    std::vector<std::shared_ptr<Listening>> listenings_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
