#pragma once

namespace game {

// The one lifetime contract: `destroy` releases everything the object holds
// (listeners, subscriptions, timers, tweens, children). A second call does nothing.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace game
