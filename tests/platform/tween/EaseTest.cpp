/*
 * Checks the easing curves in two ways: by rules that hold for whole families (fixed ends,
 * symmetry, an out curve as the reverse of its in curve) and by single values worked out from the
 * formulas. A table of named curves feeds the first kind and a table of cases the second, so a new
 * curve needs an entry in both to be covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tween/Ease.h"

using tween::Ease;

namespace {
struct Named {
    std::string name;
    Ease ease;
};

std::vector<Named> allEases() {
    return {
        {"linear", Ease::linear()},         {"quadIn", Ease::quadIn()},
        {"quadOut", Ease::quadOut()},       {"quadInOut", Ease::quadInOut()},
        {"cubicIn", Ease::cubicIn()},       {"cubicOut", Ease::cubicOut()},
        {"cubicInOut", Ease::cubicInOut()}, {"quartIn", Ease::quartIn()},
        {"quartOut", Ease::quartOut()},     {"quartInOut", Ease::quartInOut()},
        {"sineIn", Ease::sineIn()},         {"sineOut", Ease::sineOut()},
        {"sineInOut", Ease::sineInOut()},   {"backIn", Ease::backIn()},
        {"backOut", Ease::backOut()},       {"backInOut", Ease::backInOut()},
        {"elasticIn", Ease::elasticIn()},   {"elasticOut", Ease::elasticOut()},
        {"elasticInOut", Ease::elasticInOut()}, {"bounceIn", Ease::bounceIn()},
        {"bounceOut", Ease::bounceOut()},   {"bounceInOut", Ease::bounceInOut()},
    };
}
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsSymmetric) {
    for (const auto& [name, ease] : allEases()) {
        SCOPED_TRACE(name);
        // The ends are compared exactly, without a tolerance, so that a finished tween lands on
        // its target value and not just near it.
        EXPECT_EQ(ease(0), 0);
        EXPECT_EQ(ease(1), 1);
        EXPECT_EQ(ease(-0.5), 0);  // outside the tween's length the ends hold
        EXPECT_EQ(ease(1.5), 1);
        if (ease.mode() == Ease::Mode::InOut) {
            EXPECT_NEAR(ease(0.5), 0.5, 1e-12);
            // The second half mirrors the first.
            EXPECT_NEAR(ease(0.3) + ease(0.7), 1, 1e-12);
        }
    }
    // An out curve is its in curve played backwards.
    for (auto kind : {Ease::Kind::Quad, Ease::Kind::Sine, Ease::Kind::Back, Ease::Kind::Elastic, Ease::Kind::Bounce}) {
        // For quad at 0.1, the in curve gives 0.9² = 0.81 at 0.9, so the out curve must give 0.19.
        Ease in(kind, Ease::Mode::In), out(kind, Ease::Mode::Out);
        for (double t : {0.1, 0.35, 0.8}) EXPECT_NEAR(out(t), 1 - in(1 - t), 1e-12);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        const char* name;
        Ease ease;
        double t;
        double expected;
    };
    // An in-out curve is the in curve at double speed and half height, then its mirror: quadInOut
    // at 0.25 is 0.5² / 2 = 0.125, and quartInOut at 0.75 is 1 − 0.5⁴ / 2 = 0.96875. Back in is t²
    // · ((s + 1) · t − s), so overshoot 0 leaves t³. Elastic out at 0.5 is 1 + 2⁻⁵ · sin 150° =
    // 1.015625. Bounce in at 0.5 is 1 − 0.765625 = 0.234375.
    const Case cases[] = {
        {"linear", Ease::linear(), 0.3, 0.3},
        {"quadIn", Ease::quadIn(), 0.5, 0.25},
        {"quadOut", Ease::quadOut(), 0.5, 0.75},
        {"quadInOut", Ease::quadInOut(), 0.25, 0.125},
        {"cubicIn", Ease::cubicIn(), 0.5, 0.125},
        {"cubicOut", Ease::cubicOut(), 0.5, 0.875},
        {"cubicInOut", Ease::cubicInOut(), 0.25, 0.0625},
        {"quartIn", Ease::quartIn(), 0.5, 0.0625},
        {"quartOut", Ease::quartOut(), 0.5, 0.9375},
        {"quartInOut", Ease::quartInOut(), 0.75, 0.96875},
        {"sineIn", Ease::sineIn(), 0.5, 1 - std::sqrt(0.5)},
        {"sineOut", Ease::sineOut(), 0.5, std::sqrt(0.5)},
        {"sineInOut", Ease::sineInOut(), 0.25, (1 - std::sqrt(0.5)) / 2},
        {"backIn", Ease::backIn(), 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"backOut", Ease::backOut(), 0.5, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"backIn overshoot 0 is cubic", Ease::backIn(0), 0.5, 0.125},
        {"backIn overshoot 3", Ease::backIn(3), 0.5, 0.25 * (4 * 0.5 - 3)},
        {"backInOut", Ease::backInOut(), 0.25, 0.25 * (2.70158 * 0.5 - 1.70158) / 2},
        {"elasticOut", Ease::elasticOut(), 0.5, 1.015625},
        {"elasticIn", Ease::elasticIn(), 0.5, 1 - 1.015625},
        {"elasticOut amplitude 2 period 0.5", Ease::elasticOut(2, 0.5), 0.25, 1.176776695296637},
        {"elasticOut amplitude below 1 counts as 1", Ease::elasticOut(0.2), 0.5, 1.015625},
        {"bounceOut", Ease::bounceOut(), 0.5, 0.765625},
        {"bounceOut last hop", Ease::bounceOut(), 0.98, 7.5625 * std::pow(0.98 - 2.625 / 2.75, 2) + 0.984375},
        {"bounceIn", Ease::bounceIn(), 0.5, 0.234375},
        {"default is quadOut", Ease(), 0.5, 0.75},
        {"custom", Ease::custom([](double t) { return std::sqrt(t); }), 0.25, 0.5},
    };
    // The tolerance absorbs rounding in the sines and powers; the name tells which row failed.
    for (const auto& c : cases) EXPECT_NEAR(c.ease(c.t), c.expected, 1e-9) << c.name;
    // Back overshoots its end; elastic swings past it.
    EXPECT_GT(Ease::backOut()(0.6), 1);
    // Back in dips below its start before it rises: 0.04 · (2.70158 · 0.2 − 1.70158) is about
    // −0.046.
    EXPECT_LT(Ease::backIn()(0.2), 0);
}
