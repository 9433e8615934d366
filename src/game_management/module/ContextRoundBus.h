#pragma once

#include <functional>
#include <memory>

#include "game_management/game/events/IRoundBus.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The round's bus over its context's shared dispatcher. Commands listen on the
// dispatcher too, so "somebody listens" covers listeners and commands alike.
class ContextRoundBus : public IRoundBus {
public:
    explicit ContextRoundBus(std::shared_ptr<runtime::EventDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}
    void dispatch(runtime::Event& event) override {
        if (onDispatch) onDispatch(event);
        event.resetPropagation();
        dispatcher_->dispatchEvent(event);
    }
    bool hasListenerOrCommand(const std::string& type) const override { return dispatcher_->hasEventListener(type); }
    runtime::EventDispatcher& dispatcher() { return *dispatcher_; }

    // Told of every event before it goes out (traces).
    std::function<void(const runtime::Event&)> onDispatch;

private:
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
};

}  // namespace game
