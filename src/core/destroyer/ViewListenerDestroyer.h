#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include "core/destroyer/IDestroyable.h"
#include "runtime/EventDispatcher.h"

namespace game {

// How a mediator removes one of its listeners: by event type, listener and event class.
using ListenerClearFunction =
    std::function<void(const std::string& eventType, runtime::ListenerId listener, std::type_index eventClass)>;

// Calls a mediator's clear function for one view listener on its first destroy.
class ViewListenerDestroyer : public IDestroyable {
public:
    ViewListenerDestroyer(ListenerClearFunction clear, std::string eventType, runtime::ListenerId listener,
                          std::type_index eventClass)
        : clear_(std::move(clear)), eventType_(std::move(eventType)), listener_(listener), eventClass_(eventClass) {}

    void destroy() override {
        auto clear = std::move(clear_);
        clear_ = nullptr;
        if (clear && eventClass_) clear(eventType_, listener_, *eventClass_);
        eventType_.clear();
        listener_ = 0;
        eventClass_.reset();
    }

private:
    ListenerClearFunction clear_;
    std::string eventType_;
    runtime::ListenerId listener_;
    std::optional<std::type_index> eventClass_;
};

}  // namespace game
