#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "core/destroyer/IDestroyable.h"
#include "mvc/Context.h"
#include "mvc/EventCommandMap.h"

namespace game {

// Removes the mappings of one event type and event class from all their commands
// on its first destroy. The command map (or the context that holds it) is held weakly.
class CommandMapDestroyer : public IDestroyable {
public:
    CommandMapDestroyer(const std::shared_ptr<mvc::EventCommandMap>& commandMap, std::string eventType,
                        std::type_index eventClass)
        : undo_([weak = std::weak_ptr<mvc::EventCommandMap>(commandMap), eventType, eventClass] {
              if (auto map = weak.lock()) map->unmapEvent(eventType, eventClass);
          }) {}
    CommandMapDestroyer(const std::shared_ptr<mvc::Context>& context, std::string eventType,
                        std::type_index eventClass)
        : undo_([weak = std::weak_ptr<mvc::Context>(context), eventType, eventClass] {
              if (auto context = weak.lock()) context->commandMap().unmapEvent(eventType, eventClass);
          }) {}

    void destroy() override {
        auto undo = std::move(undo_);
        undo_ = nullptr;
        if (undo) undo();
    }

private:
    std::function<void()> undo_;
};

}  // namespace game
