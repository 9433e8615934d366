/*
 * Runs extra rounds of timers and worker delivery from an enterFrame listener, so they come after
 * the loop's own timers and before its juggler and queued calls.
 */
#include "runtime/FramePump.h"

#include "runtime/WorkerPool.h"

namespace runtime {

FramePump::FramePump(FrameLoop& loop, WorkerPool* workers, std::chrono::microseconds budget)
    : loop_(loop), workers_(workers), budget_(budget) {
    elapsed_ = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    };
    listener_ = loop_.frameEvents().addEventListener(FrameLoop::ENTER_FRAME, [this](Event&) { pump(); });
}

FramePump::~FramePump() { loop_.frameEvents().removeEventListener(listener_); }

void FramePump::pump() {
    lastRounds_ = 0;
    if (!on_ || pumping_) return;
    pumping_ = true;
    const auto start = std::chrono::steady_clock::now();
    // The budget is checked only between rounds, so a slow round can overrun it; a callback may
    // also switch pumping off midway.
    while (on_ && elapsed_(start) < budget_) {
        std::size_t done = loop_.timers().update();
        if (workers_) done += workers_->deliver();
        if (done == 0) break;
        ++lastRounds_;
    }
    pumping_ = false;
}

}  // namespace runtime
