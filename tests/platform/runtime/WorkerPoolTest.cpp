/*
 * Checks the two halves of a job: the work, which may run on a worker thread, and the continuation
 * it returns, which waits until `deliver` runs it. The tests submit jobs, call `waitIdle` so that
 * all work is finished, and only then deliver, which makes the outcome independent of thread
 * timing. Every test runs with zero, one and four workers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Diagnostics.h"
#include "runtime/FrameLoop.h"
#include "runtime/WorkerPool.h"

using namespace runtime;

// Both with workers and without, results come back only inside `deliver`, on the
// calling thread, each exactly once.
class WorkerPoolTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WorkerPoolTest, ResultsComeBackOnTheMainThreadOnlyWhenDelivered) {
    WorkerPool pool(GetParam());
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> results;
    std::atomic<int> ranOffMain{0};
    for (int i = 0; i < 50; ++i)
        pool.submit([i, main, &ranOffMain, &results]() -> WorkerPool::Continuation {
            // The counter is atomic because several workers may raise it at once; `results` needs
            // no lock, as only continuations touch it.
            if (std::this_thread::get_id() != main) ++ranOffMain;
            const int square = i * i;
            return [square, main, &results] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                results.push_back(square);
            };
        });
    pool.waitIdle();
    EXPECT_TRUE(results.empty()) << "nothing arrives before deliver";
    // Finished work still counts as pending until its continuation has been delivered.
    EXPECT_EQ(pool.pending(), 50u);
    EXPECT_EQ(pool.deliver(), 50u);
    EXPECT_EQ(pool.pending(), 0u);
    ASSERT_EQ(results.size(), 50u);
    long sum = 0;
    for (int r : results) sum += r;
    EXPECT_EQ(sum, 40425);  // 0² + … + 49²
    // With no workers the work runs on the calling thread, so none of the 50 jobs is counted;
    // otherwise all of them are.
    EXPECT_EQ(ranOffMain.load(), GetParam() == 0 ? 0 : 50);
    EXPECT_EQ(pool.deliver(), 0u);
}

TEST_P(WorkerPoolTest, AWorkThatThrowsIsReportedAndTheOthersGoOn) {
    WorkerPool pool(GetParam());
    std::vector<std::string> errors;
    setDiagnosticSink([&](DiagnosticLevel level, const std::string&, const std::string& message) {
        if (level == DiagnosticLevel::Error) errors.push_back(message);
    });
    int done = 0;
    pool.submit([]() -> WorkerPool::Continuation { throw std::runtime_error("bad bytes"); });
    pool.submit([&done]() -> WorkerPool::Continuation { return [&done] { ++done; }; });
    pool.waitIdle();
    pool.deliver();
    // Reset before the assertions, since a failing ASSERT_EQ returns at once and the sink refers
    // to the local `errors`.
    setDiagnosticSink({});
    EXPECT_EQ(done, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad bytes"), std::string::npos);
}

TEST_P(WorkerPoolTest, AContinuationThatDestroysThePoolEndsTheDeliveryCleanly) {
    auto pool = std::make_unique<WorkerPool>(GetParam());
    int ran = 0;
    for (int i = 0; i < 3; ++i)
        pool->submit([&]() -> WorkerPool::Continuation {
            return [&] {
                ++ran;
                pool.reset();
            };
        });
    pool->waitIdle();
    // The first continuation empties `pool` while `deliver` is still running, so the call goes
    // through a plain pointer. The other two continuations are dropped, hence one run.
    WorkerPool* raw = pool.get();
    raw->deliver();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(pool);
}

TEST_P(WorkerPoolTest, AnAttachedPoolDeliversEveryFrame) {
    ManualClock clock;
    FrameLoop loop(clock);
    WorkerPool pool(GetParam());
    pool.attach(loop);
    bool arrived = false;
    pool.submit([&]() -> WorkerPool::Continuation { return [&] { arrived = true; }; });
    pool.waitIdle();
    EXPECT_FALSE(arrived);
    // The clock has not moved, so even a frame of zero length delivers.
    loop.step();
    EXPECT_TRUE(arrived);
}

// The suffix uses an underscore because test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Threads, WorkerPoolTest, ::testing::Values(0, 1, 4),
                         [](const auto& info) { return std::to_string(info.param) + "_threads"; });
