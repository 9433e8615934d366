// The desktop's frame loop: frames at the display's rate (the web build has
// DisplayHostLoopWeb.cpp, where the browser calls every frame).
#include <SDL.h>

#include <algorithm>

#include "display/DisplayHost.h"

namespace display {

namespace {
// Frames of a hidden window a second: enough for timers and sounds to keep their time.
constexpr int kHiddenFramesPerSecond = 10;
// A screen at rest redraws at most this share of the window a frame.
constexpr float kRestingRedrawShare = 1.f / 20;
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
    Uint64 now = SDL_GetPerformanceCounter();
    if (!input_.empty() || lastInput_ == 0) lastInput_ = now;
    int rate = showing ? std::max(1, window_->refreshRate()) : kHiddenFramesPerSecond;
    if (showing && now - lastInput_ > frequency) {
        // The small clips of a still screen move as well at half the rate, for
        // half the cost; input or a larger change brings the full rate back.
        float redrawn = 0;
        for (const Rectangle& r : lastRedrawn()) redrawn += r.width * r.height;
        if (redrawn <= kRestingRedrawShare * stage_->stageWidth() * stage_->stageHeight()) rate = std::max(1, rate / 2);
    }
    const Uint64 period = frequency / static_cast<Uint64>(rate);
    now = SDL_GetPerformanceCounter();
    // A swap that waited for the display has already spent the period; one that
    // returned at once leaves the rest of it to sleep. Deadlines follow one
    // another, so the rate holds however long each frame took; after a frame
    // slower than a whole period (or the first) the next is due a period on.
    if (nextFrame_ == 0 || now > nextFrame_ + period)
        nextFrame_ = now + period;
    else
        nextFrame_ += period;
    if (nextFrame_ > now) {
        const Uint64 waitMs = (nextFrame_ - now) * 1000 / frequency;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
}

void DisplayHost::run() {
    quit_ = false;
    while (!quit_) runFrame();
}

}  // namespace display
