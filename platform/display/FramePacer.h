#pragma once

namespace display {

// Decides when the next frame comes, the one rule of rest for both frame loops
// (the desktop's and the browser's; `DisplayHost` holds it). While the player
// is at it (input lately, a frame that changed much of the picture lately, or
// the game saying it is not at rest: loading, say) every frame of the display
// runs. Once the window has been left alone for a while and its frames change
// only small areas (a map's creatures and sparkles) or nothing, frames come a
// few a second: the game keeps its time (every frame advances by the time since
// the last one), and each frame presented costs a good part of a core when the
// picture is drawn in software, whatever little it changed. Any input wakes the
// loop at once (the loop's part).
class FramePacer {
public:
    // No input and no large change for this long is rest.
    static constexpr double kQuietSeconds = 2.0;
    // A frame that redrew more than this share of the picture is not a still one.
    static constexpr double kLargeChange = 0.1;
    // The frames a second at rest.
    static constexpr double kRestFramesPerSecond = 6.0;

    // After a frame that ended at `now` (seconds): whether it had input, what
    // share of the picture it redrew (0 when nothing changed) and whether the
    // game is at rest. Answers the seconds to wait for the next frame; 0 is
    // the next animation frame.
    double next(double now, bool hadInput, double redrawnShare, bool gameAtRest);
    // Input came between frames: the page is busy from `now`.
    void woken(double now) { busySince_ = now; started_ = true; }
    bool resting() const { return resting_; }

private:
    double busySince_ = 0;
    bool started_ = false;
    bool resting_ = false;
};

}  // namespace display
