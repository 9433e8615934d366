#pragma once

#include <string>
#include <typeindex>

namespace game {

// What a destroyer needs of an event-to-command map: removing the mappings of
// one event type and event class from all their commands.
class ICommandMap {
public:
    virtual ~ICommandMap() = default;
    virtual void unmapEvents(const std::string& eventType, std::type_index eventClass) = 0;
};

}  // namespace game
