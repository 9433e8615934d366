#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/Audio.h"

namespace runtime {

// Where a playing sound is, from the time on the clock since it started: the
// sound outputs keep positions and completions by it, so the game sees the
// same on every output, silent or not.
struct SoundTimeline {
    int64_t startedAt = 0;
    int64_t startMs = 0;
    int64_t lengthMs = 0;
    int loops = 0;

    int64_t segment() const { return std::max<int64_t>(0, lengthMs - startMs); }
    bool ended(int64_t now) const {
        if (segment() == 0) return true;
        if (loops >= Sound::LOOP_FOREVER) return false;
        return now - startedAt >= segment() * (int64_t(loops) + 1);
    }
    int64_t position(int64_t now) const {
        if (segment() == 0) return std::min(startMs, lengthMs);
        if (ended(now)) return lengthMs;
        return startMs + (now - startedAt) % segment();
    }
};

}  // namespace runtime
