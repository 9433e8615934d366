#pragma once

#include <any>
#include <memory>
#include <string>

#include "runtime/Event.h"

namespace game {

// An event that carries one data value. `clone` gives a new event with the same
// type, flags and data value (the value itself, not a copy of what it points to).
class EventWithData : public runtime::Event {
public:
    explicit EventWithData(std::string type, std::any data = {}, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable, std::move(data)) {}

    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<EventWithData>(*this); }
};

}  // namespace game
