#pragma once

namespace game {

// A card whose overlay (a seal, a lock) can be broken off.
class IRemovableOverlay {
public:
    virtual ~IRemovableOverlay() = default;
    // Hides the overlay and plays the breaking clip once.
    virtual void removeOverlay() = 0;
};

}  // namespace game
