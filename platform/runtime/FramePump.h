#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "runtime/FrameLoop.h"

namespace runtime {

class WorkerPool;

// Lets chained work (a zero-delay timer that sets the next one, a worker's
// result that starts the next file) go on within one frame instead of taking a
// frame a link. While on, each frame of `loop` runs further rounds of due
// timers and worker results after its own, until a round finds nothing to do or
// the frame's `budget` of wall-clock time is spent. Timers with a delay still
// wait for their due time: a round only fires what is due now.
class FramePump {
public:

    FramePump(FrameLoop& loop, WorkerPool* workers, std::chrono::microseconds budget);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    void setOn(bool on) { on_ = on; }
    bool on() const { return on_; }
    // Rounds run in the last frame (for diagnostics).
    int lastRounds() const { return lastRounds_; }
    // The time since the frame's pumping began; a steady clock unless replaced.
    void setElapsedForTest(std::function<std::chrono::microseconds(std::chrono::steady_clock::time_point)> e) {
        elapsed_ = std::move(e);
    }

private:
    void pump();

    FrameLoop& loop_;
    WorkerPool* workers_;
    std::chrono::microseconds budget_;
    std::function<std::chrono::microseconds(std::chrono::steady_clock::time_point)> elapsed_;
    ListenerId listener_ = 0;
    bool on_ = false;
    bool pumping_ = false;
    int lastRounds_ = 0;
};

}  // namespace runtime
