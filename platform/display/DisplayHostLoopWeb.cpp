// The browser's frame loop: the page runs one frame on an animation frame
// (requestAnimationFrame) while the player is at it, and a few a second once
// the page has been left alone with little or nothing changing (the host's
// rule of rest, `FramePacer`, which the desktop's loop follows too); input
// wakes it at once. `run` hands the loop to the browser and returns at
// once: the host and whatever its frames use must outlive the caller's frame
// (the program's main() keeps them for the page's life). The loop does not
// unwind the caller's stack to get out of it, since with the browser's own
// exceptions that would run the destructors of the very objects it goes on using.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <exception>

#include "display/DisplayErrors.h"
#include "display/DisplayHost.h"
#include "display/WebFrames.h"

namespace display {

namespace {
struct Loop {
    DisplayHost* host = nullptr;
    long animationFrame = 0;  // the animation frame asked for, 0: none
    long timer = 0;           // the rest's timer, 0: none
    int framesRun = 0;        // counted up to the second: the page marks the first two
};
Loop loop;

EM_BOOL onAnimationFrame(double, void*);

void askFrame() {
    if (loop.animationFrame == 0) loop.animationFrame = emscripten_request_animation_frame(onAnimationFrame, nullptr);
}

// The rest's wait ended: the frame comes with the browser's next one.
void onTimer(void*) {
    loop.timer = 0;
    askFrame();
}

// The page's start milestones (web/index.html's `velkaroMark`, read by
// bench/web): the first frame handed to the browser, and the next one begun,
// which the browser calls once it has shown the first. A page without it
// marks nothing.
void markStart(bool shown) {
    EM_ASM({ if (typeof velkaroMark === 'function') velkaroMark($0 ? 'first-frame-shown' : 'first-frame'); }, shown);
}

void frame() {
    DisplayHost* host = loop.host;
    if (!host) return;
    if (loop.framesRun == 1) markStart(true);
    if (host->quitRequested()) {
        loop.host = nullptr;
        return;
    }
    try {
        host->step();
    } catch (...) {
        // The next frame goes on where the failed one left off, as the desktop's loop does.
        host->reportFrameError(std::current_exception());
    }
    if (loop.framesRun < 2 && ++loop.framesRun == 1) markStart(false);
    const double wait = host->nextFrameWait();
    if (wait <= 0)
        askFrame();
    else if (loop.timer == 0)
        loop.timer = emscripten_set_timeout(onTimer, wait * 1000.0, nullptr);
}

EM_BOOL onAnimationFrame(double, void*) {
    loop.animationFrame = 0;
    frame();
    return EM_FALSE;
}
}  // namespace

void wakeWebFrames() {
    if (!loop.host) return;
    loop.host->wakeFrames();
    if (loop.timer != 0) {
        emscripten_clear_timeout(loop.timer);
        loop.timer = 0;
    }
    askFrame();
}

void DisplayHost::run() {
    quit_ = false;
    loop.host = this;
    askFrame();
}

}  // namespace display
