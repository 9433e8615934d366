/*
 * Reports a step on stderr, flushed at once, and in the log; a timestamp of 2410 prints as 2.41 s.
 */
#include "core/logger/Milestone.h"

#include <cstdio>

#include "core/logger/Log.h"
#include "core/time/TimeManager.h"

namespace game {

void milestone(const std::string& what) {
    const double seconds = static_cast<double>(TimeManager::currTimestamp()) / 1000.0;
    std::fprintf(stderr, "velkaro: %s (%.2f s)\n", what.c_str(), seconds);
    std::fflush(stderr);
    Log::i("milestone: " + what);
}

}  // namespace game
