#pragma once

namespace display {

// The browser's frame loop takes its next frame at once (input came); a
// resting loop would otherwise wait out its rest. Nothing before `run`.
void wakeWebFrames();

}  // namespace display
