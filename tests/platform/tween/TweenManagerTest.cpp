/*
 * Runs tweens by calling `advanceTime` with chosen steps and checks the values written, the
 * callbacks and which tweens are still alive. A tween is built by chaining setters on the handle
 * that `to` returns, and nothing moves until the next advance. Tweens are grouped by target
 * address and property name, which decides what a starting tween takes over and what
 * `killTweensOf` removes. Most steps are binary fractions such as 0.25, so sums reach delays and
 * ends exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Juggler.h"
#include "tween/TweenManager.h"

using tween::Ease;
using tween::Tween;
using tween::TweenManager;

namespace {
// The setter counts its calls, which tells an untouched sprite from one that was written with the
// value it already had. Tweens bound directly to a field bypass the count.
struct Sprite {
    double x = 0;
    double y = 0;
    float alpha = 1;
    int setterCalls = 0;
    void setX(double v) {
        x = v;
        ++setterCalls;
    }
};

// A tween of sprite.x through its getter and setter.
Tween tweenX(TweenManager& tm, Sprite& s, double duration, double to) {
    // Both lambdas hold the sprite by reference, so it must outlive the tween or the tween must be
    // killed first.
    return tm.to(&s, duration).prop("x", [&s] { return s.x; }, [&s](double v) { s.setX(v); }, to);
}
}  // namespace

TEST(TweenManager, RunsFromTheValueAtStartAfterTheDelayWithQuadOutByDefault) {
    TweenManager tm;
    Sprite s;
    std::vector<std::string> log;
    Tween t = tweenX(tm, s, 1.0, 100)
                  .delay(0.5)
                  .onStart([&] { log.push_back("start x=" + std::to_string(int(s.x))); })
                  .onUpdate([&] { log.push_back("update"); })
                  .onComplete([&] { log.push_back("complete"); });
    EXPECT_TRUE(tm.isTweening(&s));  // waiting for its delay still counts
    EXPECT_FALSE(t.hasStarted());

    s.x = 20;  // changed during the delay: the tween starts from here
    tm.advanceTime(0.25);
    EXPECT_EQ(s.setterCalls, 0);
    // One second has passed in all, 0.5 of it in the delay. Quad out at 0.5 is 0.75, so x is 20 +
    // 80 · 0.75 = 80.
    tm.advanceTime(0.75);  // 0.5 into the tween
    EXPECT_TRUE(t.hasStarted());
    EXPECT_DOUBLE_EQ(s.x, 20 + 80 * 0.75);
    tm.advanceTime(0.75);  // past the end: lands exactly on it
    EXPECT_DOUBLE_EQ(s.x, 100);
    EXPECT_FALSE(t.isAlive());
    EXPECT_FALSE(tm.isTweening(&s));
    EXPECT_EQ(tm.size(), 0u);
    // There is one update for each advance in which the tween runs, none during the delay. The
    // last advance updates before it completes.
    EXPECT_EQ(log, (std::vector<std::string>{"start x=20", "update", "update", "complete"}));
    tm.advanceTime(1);
    EXPECT_EQ(log.size(), 4u);
}

TEST(TweenManager, FieldsAndFromToValuesWithAnEase) {
    TweenManager tm;
    Sprite s;
    double t = -1;
    tm.to(&s, 1).prop("alpha", s.alpha, 0.0).ease(Ease::linear());
    // There is no getter here because the start value is given. The initial −1 lies outside the
    // range, so 0.25 can only come from the tween.
    tm.to(&s, 1).fromTo("t", [&](double v) { t = v; }, 0, 1).ease(Ease::quadIn());
    tm.advanceTime(0.5);
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_DOUBLE_EQ(t, 0.25);
}

TEST(TweenManager, AStartingTweenTakesOverTheSamePropertiesOfTheTarget) {
    TweenManager tm;
    Sprite s, other;
    bool firstCompleted = false, xOnlyCompleted = false;
    Tween first = tm.to(&s, 1)
                      .prop("x", s.x, 100)
                      .prop("y", s.y, 100)
                      .ease(Ease::linear())
                      .onComplete([&] { firstCompleted = true; });
    Tween xOnly = tm.to(&s, 1)
                      .prop("x", s.x, 50)
                      .ease(Ease::linear())
                      .delay(0.25)
                      .onComplete([&] { xOnlyCompleted = true; });
    Tween later = tm.to(&s, 1).prop("x", s.x, -100).ease(Ease::linear()).delay(0.5);
    Tween elsewhere = tm.to(&other, 1).prop("x", other.x, 10).ease(Ease::linear());

    // xOnly starts with no time of its own left in this advance, so x stays at 25. The first tween
    // loses x but goes on with y.
    tm.advanceTime(0.25);  // xOnly starts from where the first tween has put x
    EXPECT_DOUBLE_EQ(s.x, 25);
    EXPECT_DOUBLE_EQ(s.y, 25);
    tm.advanceTime(0.5);
    EXPECT_TRUE(first.isAlive());  // keeps y
    EXPECT_DOUBLE_EQ(s.y, 75);
    // `later` started at 0.5 s, 0.25 s ago, from the x that xOnly had reached.
    const double xAtTakeOver = 25 + 25 * 0.5;
    // xOnly is stepped first and takes the whole 0.5 s, reaching 37.5 before `later` starts from
    // there. A quarter of the way to −100 gives 37.5 − 137.5 · 0.25 = 3.125.
    EXPECT_DOUBLE_EQ(s.x, xAtTakeOver + (-100 - xAtTakeOver) * 0.25);
    EXPECT_FALSE(xOnly.isAlive());  // lost its only property: killed, not completed
    EXPECT_TRUE(later.isAlive());
    EXPECT_DOUBLE_EQ(other.x, 7.5);  // other targets are left alone
    EXPECT_TRUE(elsewhere.isAlive());
    tm.advanceTime(1);
    EXPECT_DOUBLE_EQ(s.x, -100);
    EXPECT_DOUBLE_EQ(s.y, 100);
    // A tween that lost one property still completes through the one it kept.
    EXPECT_TRUE(firstCompleted);
    EXPECT_FALSE(xOnlyCompleted);
}

TEST(TweenManager, KillingTweensAndDelayedCalls) {
    TweenManager tm;
    Sprite s, other;
    int calls = 0;
    tweenX(tm, s, 1, 100);
    tm.to(&s, 1).prop("y", s.y, 100).delay(5);          // still waiting
    tm.delayedCall(0.5, [&] { ++calls; }, &s);          // counted with the target
    Tween keep = tweenX(tm, other, 1, 100);
    Tween plain = tm.delayedCall(0.5, [&] { calls += 10; });

    tm.advanceTime(0.25);
    // The three are the running tween, the one still in its delay and the delayed call that names
    // s as its target.
    EXPECT_EQ(tm.killTweensOf(&s), 3u);
    EXPECT_FALSE(tm.isTweening(&s));
    EXPECT_EQ(tm.killTweensOf(&s), 0u);
    // Quad out at 0.25 has already moved x to 43.75; killing leaves it there, neither going back
    // nor jumping to the end.
    const double xWhenKilled = s.x;
    tm.advanceTime(1);
    EXPECT_DOUBLE_EQ(s.x, xWhenKilled);
    EXPECT_DOUBLE_EQ(s.y, 0);
    EXPECT_EQ(calls, 10);  // the untargeted call still ran
    EXPECT_DOUBLE_EQ(other.x, 100);
    EXPECT_FALSE(keep.isAlive());

    // A handle kills its own tween; setters on a dead handle do nothing.
    Tween t = tweenX(tm, s, 1, 50);
    t.kill();
    t.kill();
    t.onComplete([&] { ++calls; });
    EXPECT_FALSE(t.isAlive());
    EXPECT_FALSE(tm.isTweening(&s));
    tm.advanceTime(1);
    EXPECT_DOUBLE_EQ(s.x, xWhenKilled);
    EXPECT_EQ(calls, 10);
    // A default handle never had a tween and behaves like a dead one, so callers may keep it as a
    // member and kill it unconditionally.
    EXPECT_FALSE(Tween().isAlive());
    Tween().kill();
}

TEST(TweenManager, DelayedCallRunsOnTheAdvanceThatReachesItsDelay) {
    TweenManager tm;
    std::vector<int> order;
    tm.delayedCall(0, [&] { order.push_back(0); });
    tm.delayedCall(0.5, [&] { order.push_back(1); });
    EXPECT_TRUE(order.empty());  // not at once: on the next advance
    tm.advanceTime(0.25);
    EXPECT_EQ(order, std::vector<int>{0});
    // The two quarters add up to exactly 0.5, so reaching the delay is enough; it need not be
    // passed.
    tm.advanceTime(0.25);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_EQ(tm.size(), 0u);
}

TEST(TweenManager, RepeatAndYoyo) {
    struct Case {
        int repeat;
        bool yoyo;
        std::vector<double> xs;  // x after each step of 0.5 s (1 s cycles, linear, 0 → 100)
        bool completes;
    };
    // A step that lands on the end of a cycle already shows the start of the next: 0 without yoyo,
    // 100 with it, as the way back begins at the top. Only the last cycle rests on its end, so one
    // repeat with yoyo finishes at 0 and two finish at 100. Repeat −1 never completes. The finite
    // rows have one step more than needed, to show that the value then stays.
    const Case cases[] = {
        {0, false, {50, 100, 100}, true},
        {1, false, {50, 0, 50, 100, 100}, true},
        {1, true, {50, 100, 50, 0, 0}, true},
        {2, true, {50, 100, 50, 0, 50, 100, 100}, true},
        {-1, true, {50, 100, 50, 0, 50, 100, 50, 0}, false},
        {-1, false, {50, 0, 50, 0, 50, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << " yoyo " << c.yoyo);
        TweenManager tm;
        Sprite s;
        bool completed = false;
        Tween t = tm.to(&s, 1)
                      .prop("x", s.x, 100)
                      .ease(Ease::linear())
                      .repeat(c.repeat)
                      .yoyo(c.yoyo)
                      .onComplete([&] { completed = true; });
        std::vector<double> xs;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            tm.advanceTime(0.5);
            xs.push_back(s.x);
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(completed, c.completes);
        EXPECT_EQ(t.isAlive(), !c.completes);
    }
    // The way back is the ease played backwards, not the ease again.
    TweenManager tm;
    Sprite s;
    tm.to(&s, 1).prop("x", s.x, 100).ease(Ease::quadIn()).repeat(1).yoyo();
    // This is 0.25 s into the way back, so the ease is read at 0.75: 0.75² gives 56.25. Easing in
    // afresh from the top would give 93.75.
    tm.advanceTime(1.25);
    EXPECT_DOUBLE_EQ(s.x, 100 * 0.75 * 0.75);
}

TEST(TweenManager, FrameCountedTweensIgnoreTheSecondsOfEachAdvance) {
    TweenManager tm;
    Sprite s;
    int calls = 0;
    // With `useFrames`, duration and delay count advances. The tween starts on the second with x
    // still 0, gains 25 on each of the next four and ends on the sixth, whatever seconds are
    // passed.
    Tween t = tm.to(&s, 4).prop("x", s.x, 100).ease(Ease::linear()).delay(2).useFrames();
    tm.delayedCall(3, [&] { ++calls; }).useFrames();
    std::vector<double> xs;
    const double steps[] = {10, 0.001, 5, 0.5, 0.001, 3, 1};
    for (double seconds : steps) {
        tm.advanceTime(seconds);
        xs.push_back(s.x);
        // The delayed call of 3 frames must run on the third advance, neither earlier nor later.
        if (xs.size() == 2) {
            EXPECT_EQ(calls, 0);
        }
        if (xs.size() == 3) {
            EXPECT_EQ(calls, 1);
        }
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 0, 25, 50, 75, 100, 100}));
    EXPECT_FALSE(t.isAlive());
}

TEST(TweenManager, CallbacksMayKillAndMakeTweens) {
    TweenManager tm;
    Sprite a, b, c;
    bool aCompleted = false;
    // Declared before the first tween because its callback refers to both handles, which are
    // filled in only later.
    Tween tb;
    Tween made;
    Tween ta = tm.to(&a, 1)
                   .prop("x", a.x, 100)
                   .onUpdate([&] {
                       tb.kill();  // later in this pass: not stepped any more
                       made = tweenX(tm, c, 1, 100);  // starts with the next advance
                       tm.killTweensOf(&a);  // itself: no completion
                   })
                   .onComplete([&] { aCompleted = true; });
    tb = tweenX(tm, b, 1, 100);
    tm.advanceTime(0.5);
    // x was written before `onUpdate` ran, so the kill inside the callback does not undo this
    // step.
    EXPECT_GT(a.x, 0);
    EXPECT_EQ(b.setterCalls, 0);
    EXPECT_EQ(c.setterCalls, 0);
    EXPECT_FALSE(ta.isAlive());
    EXPECT_TRUE(made.isAlive());
    tm.advanceTime(1);
    EXPECT_FALSE(aCompleted);
    EXPECT_DOUBLE_EQ(c.x, 100);

    // A completion that starts the next tween of the same property, and killAll from a callback.
    Sprite d;
    std::vector<double> seen;
    tm.to(&d, 0.5).prop("x", d.x, 10).onComplete([&] {
        // By the time of its completion callback the finished tween no longer counts, so a new one
        // on the same property meets no rival.
        EXPECT_FALSE(tm.isTweening(&d));
        tm.to(&d, 0.5).prop("x", d.x, 20).ease(Ease::linear()).onUpdate([&] {
            seen.push_back(d.x);
            tm.killAll();
        });
    });
    tm.advanceTime(0.5);
    // The second tween starts from the 10 that the first left and is halfway to 20, giving 15.
    // `killAll` then ends it from its own callback, so the next advance adds nothing to `seen`.
    tm.advanceTime(0.25);
    tm.advanceTime(0.25);
    EXPECT_EQ(seen, std::vector<double>{15});
    EXPECT_EQ(tm.size(), 0u);
}

TEST(TweenManager, ATweenTiedToAGoneTargetNeverTouchesIt) {
    TweenManager tm;
    auto sprite = std::make_shared<Sprite>();
    Sprite* raw = sprite.get();
    bool called = false;
    // The lambdas hold a weak pointer, since a shared one would keep the sprite alive and the
    // target would never go.
    std::weak_ptr<Sprite> weak = sprite;
    Tween t = tm.to(sprite, 1)
                  .prop("x", [weak] { return weak.lock()->x; }, [weak](double v) { weak.lock()->setX(v); }, 100)
                  .onComplete([&] { called = true; });
    auto owner = std::make_shared<int>(0);
    // A delayed call has no target of its own here, so `tieTo` gives it an owner whose end cancels
    // it.
    tm.delayedCall(0.5, [&] { called = true; }).tieTo(owner);
    tm.advanceTime(0.25);
    EXPECT_EQ(raw->setterCalls, 1);
    EXPECT_TRUE(tm.isTweening(raw));
    sprite.reset();
    owner.reset();
    // The tween counts as dead as soon as its target is gone, without waiting for an advance.
    EXPECT_FALSE(tm.isTweening(raw));
    EXPECT_FALSE(t.isAlive());
    tm.advanceTime(1);  // would dereference an empty pointer if it ran
    EXPECT_FALSE(called);
    EXPECT_EQ(tm.size(), 0u);
}

TEST(TweenManager, RunsAsOneEntryOfAJuggler) {
    runtime::Juggler juggler;
    auto tm = std::make_shared<TweenManager>();
    juggler.add(tm);
    Sprite s;
    // Added after the manager joined the juggler: the juggler sees one entry, and tweens come and
    // go behind it.
    tm->to(&s, 1).prop("x", s.x, 100).ease(Ease::linear());
    juggler.advanceTime(0.25);
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(s.x, 50);
}
