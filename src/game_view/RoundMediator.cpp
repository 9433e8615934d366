#include "game_view/RoundMediator.h"

#include <algorithm>

namespace game {

RoundMediator::RoundMediator(mvc::Injector& injector)
    : injector_(injector),
      dispatcher_(injector.getInstance<runtime::EventDispatcher>()),
      bus_(injector.tryGetInstance<IRoundBus>()) {}

RoundMediator::~RoundMediator() { RoundMediator::destroy(); }

void RoundMediator::listenBus(const std::string& type, Handler handler, bool once) {
    listenOn(*dispatcher_, type, std::move(handler), once);
}

void RoundMediator::listenOn(runtime::EventDispatcher& target, const std::string& type, Handler handler, bool once) {
    if (destroyed_) return;
    auto listening = std::make_shared<Listening>();
    listening->target = &target;
    std::weak_ptr<Listening> weak = listening;
    std::weak_ptr<bool> alive = alive_;
    listening->id = target.addEventListener(type, [this, weak, alive, once, handler](runtime::Event& event) {
        if (!alive.lock()) return;
        if (once) {
            if (auto l = weak.lock()) {
                l->target->removeEventListener(l->id);
                listenings_.erase(std::remove(listenings_.begin(), listenings_.end(), l), listenings_.end());
            }
        }
        handler(event);
    });
    listenings_.push_back(listening);
}

void RoundMediator::dispatchOnBus(runtime::Event& event) {
    if (bus_) bus_->dispatch(event);
    else if (dispatcher_) dispatcher_->dispatchEvent(event);
}

void RoundMediator::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    for (auto& l : listenings_) l->target->removeEventListener(l->id);
    listenings_.clear();
}

}  // namespace game
