/*
 * Checks the piecewise linear PartialFunc and the BezierAnimation helpers, first as plain
 * calculations and then as tweens that move an object. The tween test drives one TweenManager by
 * hand with advanceTime, so no real time passes. Its completion counter runs through all the
 * scenarios, which makes their order part of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/curves/BezierAnimation.h"
#include "core/curves/PartialFunc.h"

using namespace game;

TEST(PartialFuncTest, Evaluation) {
    PartialFunc plain(100, 200);
    EXPECT_DOUBLE_EQ(plain.getY(25), 50);
    // The line through the origin and (100, 200) goes on below 0 with slope 2, but above xMax the
    // result stays at 200.
    EXPECT_DOUBLE_EQ(plain.getY(-10), -20);
    EXPECT_DOUBLE_EQ(plain.getY(100), 200);
    EXPECT_DOUBLE_EQ(plain.getY(150), 200);

    PartialFunc stepped(100, 200);
    // The break puts a jump of 20 around y = 100: the left piece ends at 100 - 10 = 90 and the
    // right one starts at 110. At x = 50 itself the left piece still applies.
    stepped.addBreak(50, 100, 20);
    stepped.addBreak(100, 200, 8);  // at xMax: a piece of no width that is never evaluated
    EXPECT_DOUBLE_EQ(stepped.getY(50), 90);
    EXPECT_GT(stepped.getY(50.0001), 110);
    EXPECT_LT(stepped.getY(50.0001), 110.01);
    EXPECT_DOUBLE_EQ(stepped.getY(25), 45);
    EXPECT_DOUBLE_EQ(stepped.getY(100), 200);
}

TEST(PartialFuncTest, BreaksOutOfOrderAreIgnored) {
    PartialFunc f(100, 200);
    f.addBreak(50, 100, 20);
    f.addBreak(40, 80, 10);   // not above the previous x
    f.addBreak(0, 0, 10);     // not above 0 (would be the first with no previous break)
    f.addBreak(120, 0, 10);   // beyond xMax
    EXPECT_EQ(f.breakCount(), 1u);
    EXPECT_DOUBLE_EQ(f.getY(50), 90);
}

TEST(BezierAnimationTest, CurvePoints) {
    const std::vector<BezierPoint> line{{0, 0}, {10, 20}};
    const std::vector<BezierPoint> parabola{{0, 0}, {5, 10}, {10, 0}};
    EXPECT_DOUBLE_EQ(BezierAnimation::pointAt(line, 0.25).x, 2.5);
    EXPECT_DOUBLE_EQ(BezierAnimation::pointAt(line, 0.25).y, 5);
    EXPECT_DOUBLE_EQ(BezierAnimation::pointAt(parabola, 0).x, 0);
    EXPECT_DOUBLE_EQ(BezierAnimation::pointAt(parabola, 1).x, 10);
    EXPECT_DOUBLE_EQ(BezierAnimation::pointAt(parabola, 0.5).x, 5);
    EXPECT_DOUBLE_EQ(BezierAnimation::pointAt(parabola, 0.5).y, 5);  // 2·t·(1−t)·10
    // The length is that of the straight segments between the points, not of the curve: 5 + 6 =
    // 11.
    EXPECT_DOUBLE_EQ(BezierAnimation::countPathLength({{0, 0}, {3, 4}, {3, 10}}), 11);
    EXPECT_DOUBLE_EQ(BezierAnimation::countPathLength({{1, 1}}), 0);
    EXPECT_DOUBLE_EQ(BezierAnimation::interpolateNumber(2, 4, 0.25), 2.5);
}

namespace {
struct Sprite {
    // The start lies on none of the paths below, so a sprite that was never moved can be told
    // apart.
    double x = -1, y = -1;
};
}  // namespace

TEST(BezierAnimationTest, TweenMovesStopsAndCancels) {
    tween::TweenManager manager;
    auto sprite = std::make_shared<Sprite>();
    int completed = 0;
    BezierAnimation::tween(manager, sprite, {{0, 0}, {10, 0}, {10, 10}}, 1.0, [&] { ++completed; });
    // Thirty steps of 0.05 add up to 1.5, past the duration of 1.0, so the tween must land on its
    // last point and complete once.
    for (int i = 0; i < 30; ++i) manager.advanceTime(0.05);
    EXPECT_DOUBLE_EQ(sprite->x, 10);
    EXPECT_DOUBLE_EQ(sprite->y, 10);
    EXPECT_EQ(completed, 1);

    auto cancelled = std::make_shared<Sprite>();
    tween::Tween handle = BezierAnimation::tween(manager, cancelled, {{0, 0}, {10, 0}}, 1.0, [&] { ++completed; });
    manager.advanceTime(0.1);
    manager.advanceTime(0.1);
    handle.kill();
    const double stoppedAt = cancelled->x;
    for (int i = 0; i < 30; ++i) manager.advanceTime(0.05);
    // Exact comparison is right here, since a killed tween must not write to its target again.
    EXPECT_EQ(cancelled->x, stoppedAt);
    EXPECT_LT(stoppedAt, 10);

    std::weak_ptr<Sprite> gone;
    {
        // The block holds the only lasting reference, and the tween must not keep its target
        // alive.
        auto doomed = std::make_shared<Sprite>();
        gone = doomed;
        BezierAnimation::tween(manager, doomed, {{0, 0}, {10, 0}}, 1.0, [&] { ++completed; });
        manager.advanceTime(0.1);
    }
    for (int i = 0; i < 30; ++i) manager.advanceTime(0.05);  // the target is gone: nothing touched, no callback
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(completed, 1);
    // The finished, the killed and the orphaned tween have all left the manager.
    EXPECT_EQ(manager.size(), 0u);

    // A path needs at least two points.
    EXPECT_THROW(BezierAnimation::tween(manager, sprite, {{1, 1}}, 1.0), std::invalid_argument);
}
