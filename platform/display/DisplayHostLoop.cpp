// The desktop's frame loop: frames at the display's rate, a few a second at
// rest (the web build has DisplayHostLoopWeb.cpp, where the browser calls
// every frame; both loops judge rest by the host's one rule, `FramePacer`).
#include <SDL.h>

#include <algorithm>

#include "display/DisplayHost.h"

namespace display {

namespace {
// Frames of a hidden window a second: enough for timers and sounds to keep their time.
constexpr int kHiddenFramesPerSecond = 10;
// A wait longer than this is slept in slices of it, each ending early when the
// window has input: a resting window's first touch is answered at once.
constexpr Uint32 kWakeSliceMs = 8;
}  // namespace

void DisplayHost::runFrame() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const bool showing = window_->isShowing();
    if (showing)
        step();
    else {
        advance();
        wasShowing_ = false;
    }
    const double restWait = nextFrameWait();
    Uint64 period = frequency / static_cast<Uint64>(showing ? std::max(1, window_->refreshRate()) : kHiddenFramesPerSecond);
    if (showing && restWait > 0) period = std::max(period, static_cast<Uint64>(restWait * static_cast<double>(frequency)));
    Uint64 now = SDL_GetPerformanceCounter();
    // A swap that waited for the display has already spent the period; one that
    // returned at once leaves the rest of it to sleep. Deadlines follow one
    // another, so the rate holds however long each frame took; after a frame
    // slower than a whole period (or the first) the next is due a period on.
    if (nextFrame_ == 0 || now > nextFrame_ + period)
        nextFrame_ = now + period;
    else
        nextFrame_ += period;
    const bool wakeable = showing && restWait > 0;
    while (nextFrame_ > now) {
        const Uint64 waitMs = (nextFrame_ - now) * 1000 / frequency;
        if (waitMs == 0) break;
        if (!wakeable) {
            SDL_Delay(static_cast<Uint32>(waitMs));
            break;
        }
        SDL_Delay(std::min<Uint32>(static_cast<Uint32>(waitMs), kWakeSliceMs));
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            // The frame that takes the window's events comes now; if they are
            // input, that frame ends the rest.
            nextFrame_ = 0;
            break;
        }
        now = SDL_GetPerformanceCounter();
    }
}

void DisplayHost::run() {
    quit_ = false;
    while (!quit_) runFrame();
}

}  // namespace display
