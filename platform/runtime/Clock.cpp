/*
 * Answers time requests through one replaceable process-wide pointer, which starts at the built-in
 * system clock and is never null.
 */
#include "runtime/Clock.h"

#include <chrono>

namespace runtime {

namespace {
SystemClock systemClock;
Clock* current = &systemClock;
}  // namespace

int64_t SystemClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::epochMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::instance() { return *current; }

// Null selects the built-in clock, so instance() has an object to dereference.
void Clock::setInstance(Clock* clock) { current = clock ? clock : &systemClock; }

}  // namespace runtime
