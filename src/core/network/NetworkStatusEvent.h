#pragma once

#include <memory>

#include "runtime/Event.h"

namespace game {

// Dispatched as "change" by a network manager when the connection came or went.
class NetworkStatusEvent : public runtime::Event {
public:
    static constexpr const char* CHANGE = "change";

    NetworkStatusEvent(bool available, bool wifi) : Event(CHANGE), available(available), wifi(wifi) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<NetworkStatusEvent>(*this); }

    bool available;
    bool wifi;
};

}  // namespace game
