#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Juggler.h"
#include "runtime/Timers.h"

namespace runtime {

// The single-threaded heart of the program. Each `step()` is one frame:
//   1. due timers fire;
//   2. "enterFrame" is dispatched on `frameEvents()`;
//   3. the juggler advances by the seconds since the previous frame;
//   4. the calls queued for "next frame" before this frame started run, in order.
// Network answers and file loads that arrive between frames are delivered by
// whoever polls them from an enterFrame listener.
class FrameLoop {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";

    explicit FrameLoop(const Clock& clock = Clock::instance());

    const Clock& clock() const noexcept { return clock_; }
    Timers& timers() noexcept { return timers_; }
    Juggler& juggler() noexcept { return *juggler_; }
    std::shared_ptr<Juggler> sharedJuggler() const noexcept { return juggler_; }
    EventDispatcher& frameEvents() noexcept { return frameEvents_; }

    // Runs `fn` at the end of the next frame.
    void callNextFrame(std::function<void()> fn);

    void step();
    uint64_t frameCount() const noexcept { return frames_; }
    // The seconds the last step advanced the juggler by.
    double lastFrameSeconds() const noexcept { return lastSeconds_; }
    // Longest step the juggler is advanced by, so a stall does not fling animations.
    void setMaxFrameSeconds(double s) noexcept { maxSeconds_ = s; }

private:
    const Clock& clock_;
    Timers timers_;
    std::shared_ptr<Juggler> juggler_;
    EventDispatcher frameEvents_;
    std::vector<std::function<void()>> nextFrame_;
    int64_t lastMs_;
    uint64_t frames_ = 0;
    double lastSeconds_ = 0;
    double maxSeconds_ = 0.25;
};

}  // namespace runtime
