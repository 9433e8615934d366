// The desktop's frame loop: frames at the display's rate (the web build has
// DisplayHostLoopWeb.cpp, where the browser calls every frame).
#include <SDL.h>

#include "display/DisplayHost.h"

namespace display {

void DisplayHost::run() {
    quit_ = false;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    while (!quit_) {
        const Uint64 start = SDL_GetPerformanceCounter();
        step();
        // Swapping waits for the display when vsync works; otherwise pace the frames ourselves.
        const double frame = 1.0 / window_->refreshRate();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (spent < frame * 0.5) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000));
    }
}

}  // namespace display
