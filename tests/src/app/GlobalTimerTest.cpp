/*
 * Drives a GlobalTimer with a clock moved by hand and records each run by name, so order and
 * number of runs can be checked without waiting. Time passes in frame(), which moves the clock and
 * then calls update() once; a test that calls update() itself leaves the clock where it is.
 * Cancelling takes the same callable that was scheduled, so tests keep it in a variable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GlobalTimer.h"

using game::GlobalTimer;

namespace {
struct Fixture : ::testing::Test {
    runtime::ManualClock clock;
    GlobalTimer timer{clock};
    std::vector<std::string> runs;
    GlobalTimer::Func note(std::string name) {
        return GlobalTimer::makeFunc([this, name] { runs.push_back(name); });
    }
    void frame(int64_t ms) {
        clock.advance(ms);
        timer.update();
    }
};
}  // namespace

TEST_F(Fixture, ZeroDelayRunsInTheNextUpdateAndInsideTheSameWalk) {
    auto inner = note("inner");
    timer.schedule(GlobalTimer::makeFunc([&] {
                       runs.push_back("outer");
                       timer.schedule(inner, 0);
                   }),
                   0);
    timer.update();
    EXPECT_EQ(runs, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(timer.size(), 0u);
}

TEST_F(Fixture, RepeatsKeepTheirCadenceByDueTime) {
    timer.schedule(note("f"), 0, 200, 3);
    // Table: frame step (ms) -> runs so far.
    const std::pair<int64_t, std::size_t> steps[] = {{0, 1}, {100, 1}, {100, 2}, {199, 2}, {1, 3}, {1000, 3}};
    for (auto [ms, expected] : steps) {
        // Runs fall due at 0, 200 and 400 ms: at 399 ms there are still two, one more millisecond
        // brings the third, and the limit of 3 ends the record.
        frame(ms);
        EXPECT_EQ(runs.size(), expected) << "after +" << ms;
    }
    EXPECT_EQ(timer.size(), 0u);
}

TEST_F(Fixture, LateFramesCatchUpOneRunPerFrame) {
    timer.schedule(note("tick"), 200, 200, 0);
    frame(1000);  // due 200: runs once, next due 400
    EXPECT_EQ(runs.size(), 1u);
    for (int i = 0; i < 4; ++i) frame(1);  // due 400, 600, 800, 1000 each pass the clock once a frame
    EXPECT_EQ(runs.size(), 5u);
    frame(1);  // next due 1200 is ahead of the clock
    EXPECT_EQ(runs.size(), 5u);
}

TEST_F(Fixture, UnscheduleThenRescheduleLeavesOneRecord) {
    auto f = note("f");
    timer.schedule(f, 0, 200, 0);
    for (int i = 0; i < 2; ++i) {
        timer.unschedule(f);
        timer.schedule(f, 0, 200, 0);
    }
    EXPECT_EQ(timer.size(), 1u);
    timer.update();
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(Fixture, TwiceScheduledNeedsTwoUnschedulesAndCancelledWhileDueDoesNotRun) {
    auto f = note("f");
    timer.schedule(f, 10);
    timer.schedule(f, 10);
    timer.unschedule(f);
    EXPECT_EQ(timer.size(), 1u);
    timer.unschedule(f);
    EXPECT_EQ(timer.size(), 0u);
    timer.unschedule(f);  // nothing left: no effect
    frame(10);
    EXPECT_TRUE(runs.empty());

    auto g = note("g");
    // The canceller is scheduled before g, so it runs first in the update in which both are due.
    timer.schedule(GlobalTimer::makeFunc([&] { timer.unschedule(g); }), 0);
    timer.schedule(g, 0, 100, 0);
    frame(0);
    frame(500);
    EXPECT_TRUE(runs.empty());
}
