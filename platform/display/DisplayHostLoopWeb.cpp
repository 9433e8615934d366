// The browser's frame loop: the page calls one frame on every animation frame
// (requestAnimationFrame). `run` hands the loop to the browser and returns at
// once: the host and whatever its frames use must outlive the caller's frame
// (the program's main() keeps them for the page's life). The loop does not
// unwind the caller's stack to get out of it, since with the browser's own
// exceptions that would run the destructors of the very objects it goes on using.
#include <emscripten/emscripten.h>

#include <exception>

#include "display/DisplayErrors.h"
#include "display/DisplayHost.h"

namespace display {

namespace {
void frame(void* arg) {
    auto* host = static_cast<DisplayHost*>(arg);
    if (host->quitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    try {
        host->step();
    } catch (...) {
        // The next frame goes on where the failed one left off, as the desktop's loop does.
        host->reportFrameError(std::current_exception());
    }
}
}  // namespace

void DisplayHost::run() {
    quit_ = false;
    // 0 frames a second: the browser's own pace. The last argument: return here.
    emscripten_set_main_loop_arg(frame, this, 0, 0);
}

}  // namespace display
