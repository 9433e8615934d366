/*
 * Covers the helpers that postpone or chain function calls, along with event cloning and tween
 * removal. DelayedCall holds calls until the next advanceTime, FunctionsQueue moves on when a step
 * calls its done function, and FunctionsSequence spaces steps by a delay on Timers unless a step
 * asks to be waited for. Their tests write to a log, so the order of entries is the result being
 * checked. SequenceRig stamps entries with the manual clock's time and drives clock and timers
 * together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/callbacks/DelayedCall.h"
#include "core/callbacks/EventWithData.h"
#include "core/callbacks/FunctionsQueue.h"
#include "core/callbacks/FunctionsSequence.h"
#include "core/callbacks/invokeFunction.h"
#include "core/destroyer/TweenDestroyer.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"
#include "tween/TweenManager.h"

using namespace game;

TEST(InvokeFunctionTest, CallsOnlyASetFunction) {
    std::function<void(int, int)> none;
    // Calling an empty std::function would throw std::bad_function_call, so getting past this line
    // shows that it was skipped.
    invokeFunction(none, 1, 2);
    int sum = 0;
    // Weighting a by ten shows the argument order: 1 and 2 give 12, swapped they would give 21.
    std::function<void(int, int)> add = [&](int a, int b) { sum = a * 10 + b; };
    invokeFunction(add, 1, 2);
    EXPECT_EQ(sum, 12);
    void (*nullPointer)() = nullptr;
    invokeFunction(nullPointer);
}

TEST(DelayedCallTest, RunsNextFrameBatchesInOrder) {
    DelayedCall dc;
    std::vector<std::string> log;
    dc.call([&](const std::string& s, int n) { log.push_back(s + std::to_string(n)); }, std::string("a"), 1);
    const auto second = dc.call([&] {
        log.push_back("b");
        // Added while a batch runs, so it waits for the next advanceTime instead of joining the
        // current one.
        dc.call([&] { log.push_back("later"); });
    });
    dc.call([&] { log.push_back("c"); });
    const auto cancelled = dc.call([&] { log.push_back("cancelled"); });
    EXPECT_TRUE(dc.cancel(cancelled));
    dc.advanceTime(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b", "c"}));
    EXPECT_FALSE(dc.cancel(second));  // already ran
    dc.advanceTime(0.016);
    EXPECT_EQ(log.back(), "later");
    EXPECT_EQ(dc.count(), 0u);
}

TEST(DelayedCallTest, CancelInsideABatchCannotStopThatBatch) {
    DelayedCall dc;
    std::vector<std::string> log;
    DelayedCall::CallId second = 0;
    dc.call([&] {
        log.push_back("first");
        // Once a batch has begun, its ids no longer count as pending: cancel returns false and
        // "second" still runs.
        EXPECT_FALSE(dc.cancel(second));
    });
    second = dc.call([&] { log.push_back("second"); });
    dc.advanceTime(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(DelayedCallTest, ErrorsAndDestroy) {
    DelayedCall dc;
    std::vector<std::string> log;
    dc.call([] { throw std::runtime_error("call failed"); });
    dc.call([&] { log.push_back("dropped"); });
    // The error passes out of advanceTime and takes the rest of the batch with it, so the next
    // frame does not run "dropped".
    EXPECT_THROW(dc.advanceTime(0), std::runtime_error);
    dc.advanceTime(0);
    EXPECT_TRUE(log.empty());

    std::function<void()> none;
    // An empty function is refused when it is queued, not later when its frame comes.
    EXPECT_THROW(dc.call(none), std::invalid_argument);
    dc.call([&] { log.push_back("never"); });
    dc.destroy();
    dc.advanceTime(0);
    EXPECT_TRUE(log.empty());
    EXPECT_THROW(dc.call([] {}), std::logic_error);
}

TEST(FunctionsQueueTest, SynchronousStepsRunWithinStart) {
    std::vector<std::string> log;
    auto queue = FunctionsQueue::create();
    queue->add([&](int n, FunctionsQueue::Done done) {
             log.push_back("step" + std::to_string(n));
             done();
         }, 1)
        .add([&](FunctionsQueue::Done done) {
            log.push_back("step2");
            done();
        });
    // Both steps call done before they return, so the whole chain, completion included, runs
    // inside start.
    queue->start([&] { log.push_back("complete"); });
    EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "complete"}));
    EXPECT_TRUE(queue->isDestroyed());
    EXPECT_THROW(queue->add([](FunctionsQueue::Done) {}), std::logic_error);
    EXPECT_THROW(queue->start(), std::logic_error);
}

TEST(FunctionsQueueTest, AsynchronousStepKeepsTheChainAliveUntilDone) {
    std::vector<std::string> log;
    FunctionsQueue::Done pending;
    // No variable holds the queue, so it must stay alive by itself until the stored done is
    // called.
    FunctionsQueue::create()
        ->add([&](FunctionsQueue::Done done) { pending = done; })
        .add([&](FunctionsQueue::Done done) {
            log.push_back("second");
            done();
        })
        .start([&] { log.push_back("complete"); });
    EXPECT_TRUE(log.empty());
    pending();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "complete"}));
}

TEST(FunctionsQueueTest, DestroyedQueueIgnoresALateDone) {
    std::vector<std::string> log;
    FunctionsQueue::Done pending;
    auto queue = FunctionsQueue::create();
    queue->add([&](FunctionsQueue::Done done) { pending = done; }).add([&](FunctionsQueue::Done) {
        log.push_back("never");
    });
    queue->start([&] { log.push_back("never complete"); });
    queue->destroy();
    // The first step finishes after destroy; its done then starts neither the next step nor the
    // completion.
    pending();
    EXPECT_TRUE(log.empty());
}

namespace {

// A sequence on a manual clock, with the times at which its steps ran.
struct SequenceRig {
    // Declared before timers, which are built from it, because members are initialised in
    // declaration order.
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    std::vector<std::string> log;
    void mark(const std::string& what) { log.push_back(what + "@" + std::to_string(clock.monotonicMs())); }
    void runFor(int64_t ms) {
        // Small steps let chained timers fire at their own times. The length is rounded up to
        // tens, so 25 would advance the clock by 30.
        for (int64_t t = 0; t < ms; t += 10) {
            clock.advance(10);
            timers.update();
        }
    }
};

}  // namespace

TEST(FunctionsSequenceTest, Timings) {
    struct Case {
        const char* what;
        bool firstWaits;
        std::vector<std::string> expected;
    };
    // In the waiting case done comes at 200 and step 2 runs at once without the 500 ms gap, while
    // step 3 follows at 200 + 500 = 700. Completion shares the time of the last step in both
    // cases.
    const std::vector<Case> cases = {
        {"plain steps 500 ms apart", false, {"1@0", "2@500", "3@1000", "complete@1000"}},
        {"a waiting step's successor runs on done", true, {"1@0", "done@200", "2@200", "3@700", "complete@700"}},
    };
    for (const Case& c : cases) {
        SequenceRig rig;
        auto sequence = FunctionsSequence::create(rig.timers, 500);
        FunctionsSequence::Done pending;
        if (c.firstWaits)
            sequence->addFunction(
                [&](FunctionsSequence::Done done) {
                    rig.mark("1");
                    pending = done;
                },
                FunctionsSequence::waitCallback);
        else
            sequence->addFunction([&] { rig.mark("1"); });
        sequence->addFunction([&] { rig.mark("2"); });
        sequence->addFunction([&] { rig.mark("3"); });
        sequence->setCompleteCallback([&] { rig.mark("complete"); });
        sequence->start();
        if (c.firstWaits) {
            rig.runFor(200);
            rig.mark("done");
            pending();
        }
        rig.runFor(2000);
        EXPECT_EQ(rig.log, c.expected) << c.what;
        EXPECT_FALSE(sequence->isActive());
    }
}

TEST(FunctionsSequenceTest, EmptyAndDestroyed) {
    SequenceRig rig;
    auto empty = FunctionsSequence::create(rig.timers, 500);
    empty->setCompleteCallback([&] { rig.mark("complete"); });
    // With no steps, completion runs inside start and the sequence is over, so adding to it
    // afterwards is an error.
    empty->start();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"complete@0"}));
    EXPECT_FALSE(empty->isActive());
    EXPECT_THROW(empty->addFunction([] {}), std::logic_error);

    // The clock has not moved yet, so the reused rig stamps the next first step with 0 again.
    rig.log.clear();
    auto stopped = FunctionsSequence::create(rig.timers, 500);
    stopped->addFunction([&] { rig.mark("1"); });
    stopped->addFunction([&] { rig.mark("2"); });
    stopped->setCompleteCallback([&] { rig.mark("complete"); });
    stopped->start();
    rig.runFor(200);
    // At 200 the second step, due at 500, is still waiting on a timer. Destroy has to remove that
    // timer too, which the size check below confirms.
    stopped->destroy();
    rig.runFor(2000);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"1@0"}));
    EXPECT_EQ(rig.timers.size(), 0u);
}

TEST(FunctionsSequenceTest, NoDelayRunsBackToBack) {
    SequenceRig rig;
    auto sequence = FunctionsSequence::create(rig.timers, 0);
    sequence->addFunction([&] { rig.mark("1"); });
    sequence->addFunction([&](FunctionsSequence::Done done) { rig.mark("2"); done(); }, FunctionsSequence::waitCallback);
    sequence->addFunction([&] { rig.mark("3"); });
    sequence->setCompleteCallback([&] { rig.mark("complete"); });
    // The rig never advances here: with zero delay everything, including the waiting step that
    // calls done itself, must finish inside start.
    sequence->start();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"1@0", "2@0", "3@0", "complete@0"}));
}

TEST(EventWithDataTest, CloneCarriesTheSameData) {
    auto shared = std::make_shared<int>(7);
    EventWithData event("HudEvent_SHOW", shared, true);
    auto copy = event.clone();
    ASSERT_NE(copy.get(), &event);
    EXPECT_NE(dynamic_cast<EventWithData*>(copy.get()), nullptr);
    EXPECT_EQ(copy->type(), "HudEvent_SHOW");
    EXPECT_TRUE(copy->bubbles());
    // Comparing pointers shows that the copy shares the object; an equal value of 7 would not tell
    // sharing from a deep copy. The any_cast must name the stored type exactly.
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(copy->data()).get(), shared.get());
}

TEST(TweenDestroyerTest, KillsALiveTween) {
    tween::TweenManager manager;
    double x = 0;
    tween::Tween t = manager.to(&x, 1.0);
    t.prop("x", x, 10.0);
    TweenDestroyer destroyer(t);
    manager.advanceTime(0.5);
    destroyer.destroy();
    destroyer.destroy();
    // Read after destroy, so the test fixes no particular value, just that x stops moving. The
    // next second would carry a live tween past its one-second end.
    const double stopped = x;
    manager.advanceTime(1.0);
    EXPECT_FALSE(t.isAlive());
    EXPECT_EQ(x, stopped);
}
