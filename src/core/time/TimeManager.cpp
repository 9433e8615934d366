/*
 * Keeps one process-wide zero point, taken from the clock at `init`, and measures later readings
 * from it.
 */
#include "core/time/TimeManager.h"

#include <algorithm>

#include "runtime/Clock.h"

namespace game {

namespace {
int64_t zeroMs = 0;
}

void TimeManager::init() { zeroMs = runtime::Clock::instance().monotonicMs(); }

uint64_t TimeManager::currTimestamp() {
    // The clamp works on the signed difference; cast first, a negative one would become a huge
    // unsigned number.
    return uint64_t(std::max<int64_t>(0, runtime::Clock::instance().monotonicMs() - zeroMs));
}

}  // namespace game
