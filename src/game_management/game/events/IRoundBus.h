#pragma once

#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"

namespace game {

// The round's shared event bus as the engine sees it. The round's context serves
// it with its event-to-command table; `EventDispatcherBus` serves tests and tools.
class IRoundBus {
public:
    virtual ~IRoundBus() = default;
    virtual void dispatch(runtime::Event& event) = 0;
    // Whether anybody would get an event of this type (a listener or a command).
    virtual bool hasListenerOrCommand(const std::string& type) const = 0;
};

class EventDispatcherBus : public IRoundBus {
public:
    void dispatch(runtime::Event& event) override { dispatcher.dispatchEvent(event); }
    bool hasListenerOrCommand(const std::string& type) const override { return dispatcher.hasEventListener(type); }
    runtime::EventDispatcher dispatcher;
};

// Sends events on a bus only when somebody listens for their type.
class BaseActor {
public:
    explicit BaseActor(IRoundBus* bus = nullptr) : bus_(bus) {}
    virtual ~BaseActor() = default;
    void setBus(IRoundBus* bus) { bus_ = bus; }
    IRoundBus* bus() const { return bus_; }

protected:
    void dispatch(runtime::Event& event) {
        if (bus_ && bus_->hasListenerOrCommand(event.type())) bus_->dispatch(event);
    }

private:
    IRoundBus* bus_;
};

}  // namespace game
