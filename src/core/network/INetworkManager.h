#pragma once

#include <functional>

#include "core/network/NetworkStatusEvent.h"
#include "runtime/EventDispatcher.h"

namespace game {

// Whether the device is online, "change" events (NetworkStatusEvent) when that
// flips, and one guarded call for actions that need the network.
class INetworkManager : public runtime::EventDispatcher {
public:
    // Runs `func` now when online; otherwise opens the connection-lost dialog,
    // whose confirmation tries again (running `func` if online by then, else
    // opening the dialog anew). `func` may be empty: the call then only makes
    // the player wait for the network. Arguments are bound into `func`.
    virtual void alertNoInternet(std::function<void()> func = {}, bool force = false) = 0;
    virtual bool isAvailable() const = 0;
    virtual bool isWiFi() const = 0;
    virtual void destroy() = 0;
};

}  // namespace game
