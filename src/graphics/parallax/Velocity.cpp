/*
 * Integrates a braked, centre-seeking spring, one step per shift. Accelerations are taken from the
 * state at the start of the step and added last, so a shift moves the position from the next step
 * on.
 */
#include "graphics/parallax/Velocity.h"

#include <algorithm>
#include <cmath>

namespace game {

void Velocity::updateValue(double shiftX, double shiftY) {
    const double dt = FIXED_TIME_STEP;
    const VelocityConfig& c = config_;
    external_ = {c.motionAccel * shiftX, c.motionAccel * shiftY};
    const double speed = std::hypot(velocity_.x, velocity_.y);
    if (speed > c.maxVelocity) {
        velocity_.x *= c.maxVelocity / speed;
        velocity_.y *= c.maxVelocity / speed;
    }
    // Multiplied by dt later, this removes brakeC of the velocity: one eighth per step by default.
    brake_ = {-velocity_.x * c.brakeC / dt, -velocity_.y * c.brakeC / dt};
    auto pull = [&](double v, double p) {
        // At rest k² is 1, so p = 0.5 is pulled by −1 with the defaults; at maxVelocity outwards
        // or inwards along positive v the pull is 0.
        const double k = v / c.maxVelocity - 1;
        return -(k * k) * c.returnAccel * p;
    };
    return_ = {pull(velocity_.x, position_.x), pull(velocity_.y, position_.y)};
    const Vec total{external_.x + brake_.x + return_.x, external_.y + brake_.y + return_.y};
    auto saturated = [&](double v, double p) {
        // Only outward motion is damped: at p = 0.8 the factor is (0.64 − 1) / (0.25 − 1) = 0.48,
        // and it reaches 0 at ±1.
        if (p * v > 0 && p * p > c.saturationC) return v * (p * p - 1) / (c.saturationC - 1);
        return v;
    };
    velocity_ = {saturated(velocity_.x, position_.x), saturated(velocity_.y, position_.y)};
    position_.x = std::clamp(position_.x + dt * velocity_.x, -1.0, 1.0);
    position_.y = std::clamp(position_.y + dt * velocity_.y, -1.0, 1.0);
    velocity_.x += dt * total.x;
    velocity_.y += dt * total.y;
    external_ = {};
}

void Velocity::reset() {
    velocity_ = {};
    external_ = {};
    brake_ = {};
    return_ = {};
}

}  // namespace game
