#pragma once

#include <cstdint>

namespace game {

// The time base of log records: milliseconds since `init`, read from the
// process-wide runtime::Clock. Before `init` the zero is the clock's own zero.
class TimeManager {
public:
    static void init();
    // Milliseconds since `init`; never negative.
    static uint64_t currTimestamp();
};

}  // namespace game
