#pragma once

#include <functional>

#include "core/destroyer/IDestroyable.h"
#include "display/Point.h"
#include "runtime/Juggler.h"

namespace game {

struct VelocityConfig {
    double maxVelocity = 50;
    double brakeC = 0.125;
    double saturationC = 0.25;
    double motionAccel = 100;
    double returnAccel = 2;
};

// Turns a stream of shifts into a position in −1 … 1 per axis.
class ISignalProcessor : public IDestroyable, public runtime::IAnimatable {
public:
    virtual void updateValue(double shiftX, double shiftY) = 0;
    virtual void reset() = 0;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    virtual void setOnUpdate(std::function<void()> handler) = 0;
};

// A spring: each shift pushes, a brake slows, a return pull brings the position
// back to the centre, and saturation stops it short of ±1. Integrated in fixed
// steps of 1/60 s, one per shift.
class Velocity : public ISignalProcessor {
public:
    static constexpr double FIXED_TIME_STEP = 0.016666666666666666;

    explicit Velocity(VelocityConfig config = {}) : config_(config) {}
    void updateValue(double shiftX, double shiftY) override;
    // Velocity and accelerations to rest; the position stays.
    void reset() override;
    double getX() const override { return position_.x; }
    double getY() const override { return position_.y; }
    double velocityX() const { return velocity_.x; }
    double velocityY() const { return velocity_.y; }
    void setOnUpdate(std::function<void()> handler) override { onUpdate_ = std::move(handler); }
    // Tells the handler; the time is not used.
    void advanceTime(double) override {
        if (onUpdate_) onUpdate_();
    }
    void destroy() override {}

private:
    struct Vec {
        double x = 0, y = 0;
    };
    VelocityConfig config_;
    std::function<void()> onUpdate_;
    Vec velocity_, position_, external_, brake_, return_;
};

}  // namespace game
