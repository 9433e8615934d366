#pragma once

#include <functional>

#include "core/destroyer/IDestroyable.h"

namespace game {

// A source of a parallax position (x, y), each in −1 … 1.
class IParallaxComponent : public IDestroyable {
public:
    // The next sample becomes the reference and the motion restarts from rest.
    virtual void setZeroPoint() = 0;
    virtual void setUpdateHandler(std::function<void()> handler) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void update(double time) = 0;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
};

}  // namespace game
