#pragma once

#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "runtime/EventDispatcher.h"

namespace game {

// Removes one listener from an event dispatcher on its first destroy. Built from a
// shared dispatcher it holds it weakly and does nothing once the dispatcher is gone;
// built from a reference, the dispatcher must outlive it.
class EventListenerDestroyer : public IDestroyable {
public:
    EventListenerDestroyer(runtime::EventDispatcher& target, runtime::ListenerId listener)
        : target_(&target), listener_(listener) {}
    EventListenerDestroyer(const std::shared_ptr<runtime::EventDispatcher>& target, runtime::ListenerId listener)
        : weakTarget_(target), shared_(true), listener_(listener) {}

    void destroy() override {
        runtime::EventDispatcher* target = target_;
        std::shared_ptr<runtime::EventDispatcher> locked;
        if (shared_) target = (locked = weakTarget_.lock()).get();
        if (target && listener_) target->removeEventListener(listener_);
        target_ = nullptr;
        weakTarget_.reset();
        listener_ = 0;
    }

private:
    runtime::EventDispatcher* target_ = nullptr;
    std::weak_ptr<runtime::EventDispatcher> weakTarget_;
    bool shared_ = false;
    runtime::ListenerId listener_;
};

}  // namespace game
