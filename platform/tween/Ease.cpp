/*
 * Evaluates easing curves. Each kind is written once, in its "in" form, and the call operator
 * derives the other modes from it by mirroring. Bounce and Elastic are more natural as "out"
 * curves, so the helpers compute that form and `in` flips it back.
 */
#include "tween/Ease.h"

#include <cmath>
#include <utility>

namespace tween {

namespace {
constexpr double PI = 3.14159265358979323846;

// Four parabolas that meet at height 1. As `k` is `d` squared, the first reaches 1 at t = 1/d; the
// others dip to 0.75, 0.9375 and 0.984375 at their middles, and the last ends at 1 for t = 1.
double bounceCurve(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double elasticCurve(double t, double amplitude, double period) {
    if (period <= 0) period = Ease::DEFAULT_PERIOD;
    double shift;
    if (amplitude < 1) {
        amplitude = 1;
        shift = period / 4;
    } else {
        // The shift makes the curve start at 0: there the sine is -1/amplitude, which cancels the
        // added 1. An amplitude of 1 gives period / 4, as in the other branch.
        shift = period / (2 * PI) * std::asin(1 / amplitude);
    }
    return amplitude * std::pow(2, -10 * t) * std::sin((t - shift) * (2 * PI) / period) + 1;
}
}  // namespace

Ease::Ease(Kind kind, Mode mode, double a, double b) : kind_(kind), mode_(mode), a_(a), b_(b) {
    if (std::isnan(a_)) a_ = kind_ == Kind::Back ? DEFAULT_OVERSHOOT : DEFAULT_AMPLITUDE;
    if (std::isnan(b_)) b_ = DEFAULT_PERIOD;
}

Ease Ease::custom(std::function<double(double)> fn) {
    Ease e(Kind::Custom, Mode::In);
    e.custom_ = std::move(fn);
    // Calling an empty `std::function` throws, so an empty one becomes linear.
    if (!e.custom_) e.kind_ = Kind::Linear;
    return e;
}

double Ease::in(double t) const {
    switch (kind_) {
        case Kind::Linear: return t;
        case Kind::Quad: return t * t;
        case Kind::Cubic: return t * t * t;
        case Kind::Quart: return t * t * t * t;
        case Kind::Sine: return 1 - std::cos(t * PI / 2);
        // Negative early on, which is the pull back: with the default overshoot, t = 0.5 gives
        // about -0.088.
        case Kind::Back: return t * t * ((a_ + 1) * t - a_);
        case Kind::Elastic: return 1 - elasticCurve(1 - t, a_, b_);
        case Kind::Bounce: return 1 - bounceCurve(1 - t);
        case Kind::Custom: return custom_(t);
    }
    return t;
}

double Ease::operator()(double t) const {
    // Pins the ends exactly; Elastic's decay alone would stop about 0.0005 off.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (kind_ == Kind::Custom) return custom_(t);
    switch (mode_) {
        case Mode::In: return in(t);
        case Mode::Out: return 1 - in(1 - t);
        // For Quad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
        case Mode::InOut: return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 * (1 - t)) / 2;
    }
    return t;
}

}  // namespace tween
