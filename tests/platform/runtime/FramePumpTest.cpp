#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "runtime/Clock.h"
#include "runtime/FramePump.h"
#include "runtime/FrameLoop.h"
#include "runtime/WorkerPool.h"

using namespace runtime;
using namespace std::chrono_literals;

namespace {

// A chain of `links` steps, each a zero-delay timer or a worker's result that
// starts the next link; `done` counts the links that ran.
void chain(FrameLoop& loop, WorkerPool& workers, int links, int& done) {
    if (links == 0) return;
    auto next = [&loop, &workers, links, &done] {
        ++done;
        chain(loop, workers, links - 1, done);
    };
    if (links % 2)
        loop.timers().setTimeout(next, 0);
    else
        workers.submit([next]() -> WorkerPool::Continuation { return next; });
}

}  // namespace

TEST(FramePumpTest, AChainOfTimersAndWorkerResultsRunsWithinOneFrameOnlyWhileOn) {
    ManualClock clock;
    FrameLoop loop(clock);
    WorkerPool workers(0);  // results wait for deliver, on this thread
    workers.attach(loop);
    FramePump pump(loop, &workers, 1s);

    int off = 0;
    chain(loop, workers, 20, off);
    loop.step();
    EXPECT_LE(off, 2) << "without the pump a link takes a frame";

    pump.setOn(true);
    int on = 0;
    chain(loop, workers, 20, on);
    loop.step();
    EXPECT_EQ(on, 20);
    EXPECT_GT(off, 2) << "the pump carried the older chain on too";

    pump.setOn(false);
    int after = 0;
    chain(loop, workers, 20, after);
    loop.step();
    EXPECT_LE(after, 2);
}

TEST(FramePumpTest, TimersNotYetDueWaitAndTheBudgetEndsTheFrame) {
    ManualClock clock;
    FrameLoop loop(clock);
    FramePump pump(loop, nullptr, 5ms);
    pump.setOn(true);

    bool late = false;
    loop.timers().setTimeout([&] { late = true; }, 100);
    loop.step();
    EXPECT_FALSE(late) << "a round fires only what is due now";
    clock.advance(100);
    loop.step();
    EXPECT_TRUE(late);

    // An endless chain stops when the frame's time is spent: every round costs 1 ms here.
    int rounds = 0;
    pump.setElapsedForTest([&rounds](std::chrono::steady_clock::time_point) { return std::chrono::milliseconds(rounds); });
    std::function<void()> forever = [&] {
        ++rounds;
        loop.timers().setTimeout(forever, 0);
    };
    loop.timers().setTimeout(forever, 0);
    loop.step();
    EXPECT_EQ(pump.lastRounds(), 4) << "the frame's own firing, then rounds until 5 ms are spent";
    EXPECT_EQ(rounds, 5);
}
