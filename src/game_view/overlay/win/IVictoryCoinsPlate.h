#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "display/Rectangle.h"

namespace game {

// The common HUD's coins plate as the victory sequence uses it: it is lifted
// above the shade into the sequence, cannot open the shop while the coins fly
// in, and its counter, held since the round was won, rolls up as they land.
class IVictoryCoinsPlate {
public:
    virtual ~IVictoryCoinsPlate() = default;
    virtual bool visible() const = 0;
    virtual void marketAvailability(bool shown) = 0;
    virtual void openMarketAvailability(bool opens) = 0;
    virtual void menuAvailability(bool shown) = 0;
    // Moves the common HUD's view into the container.
    virtual void moveViewOn(display::DisplayObjectContainer& container) = 0;
    // Gives the view back to where it was before `moveViewOn`, when it still
    // lies in that container: the container goes away with the sequence, and
    // the view must not go with it.
    virtual void moveViewBack() = 0;
    // Where coins flying into the plate are drawn.
    virtual std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() = 0;
    // The stage point of the plate's coin.
    virtual display::Point getMarketButtonPosition() const = 0;
    // The plate's stage bounds while it shows, for what must stay clear of it.
    virtual std::optional<display::Rectangle> plateBounds() const { return std::nullopt; }
    // Raises the held counter's stored value without showing it.
    virtual void fakeAddCoinsToCounter(int32_t value) = 0;
    // Releases the held counter, rolling it up over `tweenTime` seconds (a
    // duration of its own when not a number).
    virtual void resumeCoinsChanging(double tweenTime = std::numeric_limits<double>::quiet_NaN()) = 0;
    virtual void startCoinsUpdateAnimation() = 0;
    virtual void stopCoinsUpdateAnimation() = 0;
};

}  // namespace game
