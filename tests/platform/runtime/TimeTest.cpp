/*
 * Drives the clock, juggler, timers and frame loop with time moved by hand, so every expected
 * value is exact and no test sleeps. A test moves a ManualClock or passes seconds directly, then
 * calls `update`, `step` or `advanceTime`, and compares what the callbacks recorded. Moving the
 * clock alone fires nothing; the call that follows does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/FrameLoop.h"

using namespace runtime;

namespace {
// The step is stored before the hook runs, so a hook that removes its own recorder still leaves
// that step counted.
struct Recorder : IAnimatable {
    std::vector<double> steps;
    std::function<void()> onAdvance;
    void advanceTime(double s) override {
        steps.push_back(s);
        if (onAdvance) onAdvance();
    }
};
}  // namespace

TEST(Clock, ManualClockMovesOnlyWhenTold) {
    ManualClock clock(100, 5000);
    EXPECT_EQ(clock.monotonicMs(), 100);
    clock.advance(50);
    EXPECT_EQ(clock.monotonicMs(), 150);
    EXPECT_EQ(clock.epochMs(), 5050);
    // Declared after the clock it installs, so it is destroyed first and `Clock::instance()` is
    // not left on a dead object by this test.
    ScopedClock scoped(clock);
    EXPECT_EQ(&Clock::instance(), &clock);
}

TEST(Juggler, RemovalDuringAdvanceIsSafe) {
    Juggler j;
    auto a = std::make_shared<Recorder>();
    auto b = std::make_shared<Recorder>();
    auto c = std::make_shared<Recorder>();
    a->onAdvance = [&] {
        j.remove(b.get());  // later in this pass: skipped
        j.remove(a.get());  // itself: finishes, then gone
        j.add(c);           // starts next pass
    };
    j.add(a);
    j.add(b);
    j.add(a);  // twice: ignored
    j.advanceTime(0.5);
    EXPECT_EQ(a->steps.size(), 1u);
    EXPECT_TRUE(b->steps.empty());
    EXPECT_TRUE(c->steps.empty());
    EXPECT_FALSE(j.contains(a.get()));
    EXPECT_TRUE(j.contains(c.get()));
    // The first pass never reached c, so its only step is 0.25, while the juggler's own time adds
    // up both passes: 0.5 + 0.25 = 0.75.
    j.advanceTime(0.25);
    EXPECT_EQ(c->steps, std::vector<double>{0.25});
    EXPECT_EQ(j.size(), 1u);
    EXPECT_DOUBLE_EQ(j.elapsedTime(), 0.75);
}

TEST(Timers, FireInDueOrderAndRepeatWithoutBursts) {
    ManualClock clock;
    Timers timers(clock);
    std::vector<std::string> fired;
    timers.setTimeout([&] { fired.push_back("late"); }, 30);
    timers.setTimeout([&] { fired.push_back("early"); }, 10);
    TimerId every = timers.setInterval([&] { fired.push_back("tick"); }, 20);
    timers.update();
    EXPECT_TRUE(fired.empty());
    // The three are due at 10, 20 and 30 ms, so they fire by due time although "late" was
    // registered first. A timer due exactly now, at 30, fires too.
    clock.advance(30);
    timers.update();
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "tick", "late"}));
    fired.clear();
    clock.advance(100);  // five intervals late: fires once, not five times
    timers.update();
    EXPECT_EQ(fired, std::vector<std::string>{"tick"});
    // The one-shot timers left when they fired, so clearing the interval empties the list; a
    // second clear finds nothing and returns false.
    EXPECT_TRUE(timers.clear(every));
    EXPECT_FALSE(timers.clear(every));
    EXPECT_EQ(timers.size(), 0u);
}

TEST(Timers, CallbackMayClearAnotherDueTimer) {
    ManualClock clock;
    Timers timers(clock);
    int second = 0;
    TimerId b = 0;
    // b is captured by reference because its id is assigned only on the next line; the callback
    // reads it later, during `update`.
    timers.setTimeout([&] { timers.clear(b); }, 5);
    b = timers.setTimeout([&] { ++second; }, 5);
    clock.advance(5);
    timers.update();
    EXPECT_EQ(second, 0);
}

TEST(FrameLoop, OrderOfAFrame) {
    ManualClock clock;
    FrameLoop loop(clock);
    std::vector<std::string> order;
    auto anim = std::make_shared<Recorder>();
    anim->onAdvance = [&] { order.push_back("juggler"); };
    loop.juggler().add(anim);
    loop.timers().setTimeout([&] { order.push_back("timer"); }, 16);
    loop.frameEvents().addEventListener(FrameLoop::ENTER_FRAME, [&](Event&) {
        order.push_back("enterFrame");
        // The count is already 1 inside the first enterFrame, so the call is queued once. It runs
        // in the second step, after the juggler.
        if (loop.frameCount() == 1) loop.callNextFrame([&] { order.push_back("next"); });
    });
    clock.advance(16);
    loop.step();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "enterFrame", "juggler"}));
    order.clear();
    clock.advance(16);
    loop.step();
    EXPECT_EQ(order, (std::vector<std::string>{"enterFrame", "juggler", "next"}));
    EXPECT_DOUBLE_EQ(loop.lastFrameSeconds(), 0.016);
    clock.advance(10'000);  // a stall is capped
    loop.step();
    EXPECT_DOUBLE_EQ(loop.lastFrameSeconds(), 0.25);
}
