#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "common/destroyer/ICommandMap.h"
#include "common/destroyer/IDestroyable.h"

namespace game {

// Removes the mappings of one event type and class from a command map on its first
// destroy. The map is held weakly.
class CommandMapDestroyer : public IDestroyable {
public:
    CommandMapDestroyer(const std::shared_ptr<ICommandMap>& commandMap, std::string eventType,
                        std::type_index eventClass)
        : commandMap_(commandMap), eventType_(std::move(eventType)), eventClass_(eventClass) {}

    void destroy() override {
        auto map = commandMap_.lock();
        commandMap_.reset();
        if (map && eventClass_) map->unmapEvents(eventType_, *eventClass_);
        eventClass_.reset();
    }

private:
    std::weak_ptr<ICommandMap> commandMap_;
    std::string eventType_;
    std::optional<std::type_index> eventClass_;
};

}  // namespace game
