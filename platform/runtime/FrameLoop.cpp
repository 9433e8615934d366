/*
 * Measures the time between frames and drives one frame's work on the calling thread.
 */
#include "runtime/FrameLoop.h"

#include <algorithm>

namespace runtime {

FrameLoop::FrameLoop(const Clock& clock)
    : clock_(clock), timers_(clock), juggler_(std::make_shared<Juggler>()), lastMs_(clock.monotonicMs()) {}

void FrameLoop::callNextFrame(std::function<void()> fn) {
    if (fn) nextFrame_.push_back(std::move(fn));
}

void FrameLoop::step() {
    const int64_t now = clock_.monotonicMs();
    lastSeconds_ = std::clamp((now - lastMs_) / 1000.0, 0.0, maxSeconds_);
    lastMs_ = now;
    ++frames_;

    // Swapping the queue out first makes a call queued during this frame wait for the next one,
    // and keeps the loop below valid while `nextFrame_` grows.
    std::vector<std::function<void()>> queued;
    queued.swap(nextFrame_);

    timers_.update();
    frameEvents_.dispatchEventWith(ENTER_FRAME);
    juggler_->advanceTime(lastSeconds_);
    for (auto& fn : queued) fn();
}

}  // namespace runtime
