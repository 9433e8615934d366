#include "display/FramePacer.h"

namespace display {

double FramePacer::next(double now, bool hadInput, double redrawnShare, bool gameAtRest) {
    // The first frame counts as the start of the busy time.
    if (!started_ || hadInput || redrawnShare > kLargeChange || !gameAtRest) woken(now);
    resting_ = now - busySince_ >= kQuietSeconds;
    return resting_ ? 1.0 / kRestFramesPerSecond : 0.0;
}

}  // namespace display
