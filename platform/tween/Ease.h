#pragma once

#include <functional>
#include <limits>

namespace tween {

// An easing curve: maps the elapsed fraction of a tween (0..1) to the fraction
// of the way from the start value to the end value. Every curve answers exactly
// 0 at 0 and exactly 1 at 1; in between, Back and Elastic may leave 0..1.
//
// The "out" form of a curve is its "in" form played backwards
// (out(t) = 1 − in(1 − t)); "inOut" runs the "in" form over the first half and
// the "out" form over the second. Back keeps the same overshoot in every form.
class Ease {
public:
    enum class Kind { Linear, Quad, Cubic, Quart, Sine, Back, Elastic, Bounce, Custom };
    enum class Mode { In, Out, InOut };

    static constexpr double DEFAULT_OVERSHOOT = 1.70158;
    static constexpr double DEFAULT_AMPLITUDE = 1.0;
    static constexpr double DEFAULT_PERIOD = 0.3;
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

    // The default of every tween that names no easing: quadratic ease-out.
    Ease() : Ease(Kind::Quad, Mode::Out) {}
    // `a` is Back's overshoot or Elastic's amplitude, `b` Elastic's period; left
    // out, they take the defaults above.
    Ease(Kind kind, Mode mode, double a = UNSET, double b = UNSET);
    // Any function of the fraction; it is called only for fractions strictly inside 0..1.
    static Ease custom(std::function<double(double)> fn);

    static Ease linear() { return {Kind::Linear, Mode::In}; }
    static Ease quadIn() { return {Kind::Quad, Mode::In}; }
    static Ease quadOut() { return {Kind::Quad, Mode::Out}; }
    static Ease quadInOut() { return {Kind::Quad, Mode::InOut}; }
    static Ease cubicIn() { return {Kind::Cubic, Mode::In}; }
    static Ease cubicOut() { return {Kind::Cubic, Mode::Out}; }
    static Ease cubicInOut() { return {Kind::Cubic, Mode::InOut}; }
    static Ease quartIn() { return {Kind::Quart, Mode::In}; }
    static Ease quartOut() { return {Kind::Quart, Mode::Out}; }
    static Ease quartInOut() { return {Kind::Quart, Mode::InOut}; }
    static Ease sineIn() { return {Kind::Sine, Mode::In}; }
    static Ease sineOut() { return {Kind::Sine, Mode::Out}; }
    static Ease sineInOut() { return {Kind::Sine, Mode::InOut}; }
    static Ease backIn(double overshoot = DEFAULT_OVERSHOOT) { return {Kind::Back, Mode::In, overshoot}; }
    static Ease backOut(double overshoot = DEFAULT_OVERSHOOT) { return {Kind::Back, Mode::Out, overshoot}; }
    static Ease backInOut(double overshoot = DEFAULT_OVERSHOOT) { return {Kind::Back, Mode::InOut, overshoot}; }
    // amplitude below 1 counts as 1; period is a fraction of the tween's length.
    static Ease elasticIn(double amplitude = DEFAULT_AMPLITUDE, double period = DEFAULT_PERIOD) {
        return {Kind::Elastic, Mode::In, amplitude, period};
    }
    static Ease elasticOut(double amplitude = DEFAULT_AMPLITUDE, double period = DEFAULT_PERIOD) {
        return {Kind::Elastic, Mode::Out, amplitude, period};
    }
    static Ease elasticInOut(double amplitude = DEFAULT_AMPLITUDE, double period = DEFAULT_PERIOD) {
        return {Kind::Elastic, Mode::InOut, amplitude, period};
    }
    static Ease bounceIn() { return {Kind::Bounce, Mode::In}; }
    static Ease bounceOut() { return {Kind::Bounce, Mode::Out}; }
    static Ease bounceInOut() { return {Kind::Bounce, Mode::InOut}; }

    double operator()(double t) const;

    Kind kind() const noexcept { return kind_; }
    Mode mode() const noexcept { return mode_; }

private:
    double in(double t) const;

    Kind kind_;
    Mode mode_;
    double a_;  // Back: overshoot; Elastic: amplitude
    double b_;  // Elastic: period
    std::function<double(double)> custom_;
};

}  // namespace tween
