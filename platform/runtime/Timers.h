#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "runtime/Clock.h"

namespace runtime {

using TimerId = uint64_t;

// One-shot and repeating timers on a Clock, fired from `update()` once a frame.
// Due timers fire in order of due time (then of creation). A repeating timer
// fires at most once per update: when the frame loop falls behind it does not
// fire in a burst, it moves on to the next interval from now.
class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}

    TimerId setTimeout(std::function<void()> fn, int64_t delayMs);
    TimerId setInterval(std::function<void()> fn, int64_t intervalMs);
    // Cancels a timer; false when it already fired (one-shot) or is unknown.
    bool clear(TimerId id);
    bool isActive(TimerId id) const { return timers_.count(id) != 0; }
    std::size_t size() const { return timers_.size(); }
    void clearAll() { timers_.clear(); }

    // Fires every timer that is due now; answers how many fired.
    std::size_t update();

private:
    struct Timer {
        int64_t due;
        int64_t interval;  // 0 for one-shot timers
        std::function<void()> fn;
    };
    const Clock& clock_;
    std::map<TimerId, Timer> timers_;
    TimerId next_ = 0;
};

}  // namespace runtime
