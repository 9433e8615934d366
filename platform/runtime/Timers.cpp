/*
 * Keeps one-shot and repeating callbacks by id and runs them only inside update, earliest due
 * first, with ties in order of creation.
 */
#include "runtime/Timers.h"

#include <algorithm>
#include <vector>

namespace runtime {

TimerId Timers::setTimeout(std::function<void()> fn, int64_t delayMs) {
    TimerId id = ++next_;
    timers_[id] = Timer{clock_.monotonicMs() + std::max<int64_t>(0, delayMs), 0, std::move(fn)};
    return id;
}

TimerId Timers::setInterval(std::function<void()> fn, int64_t intervalMs) {
    TimerId id = ++next_;
    // At least 1, since update takes an interval of 0 for a one-shot timer.
    const int64_t interval = std::max<int64_t>(1, intervalMs);
    timers_[id] = Timer{clock_.monotonicMs() + interval, interval, std::move(fn)};
    return id;
}

bool Timers::clear(TimerId id) { return timers_.erase(id) != 0; }

std::size_t Timers::update() {
    const int64_t now = clock_.monotonicMs();
    // Callbacks may add or clear timers, so the due ones are listed first; a timer added meanwhile
    // waits for the next update.
    std::vector<std::pair<int64_t, TimerId>> due;
    for (const auto& [id, timer] : timers_)
        if (timer.due <= now) due.emplace_back(timer.due, id);
    std::sort(due.begin(), due.end());
    std::size_t fired = 0;
    for (const auto& [when, id] : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;  // cleared by an earlier callback
        std::function<void()> fn = it->second.fn;
        if (it->second.interval > 0) {
            Timer& t = it->second;
            t.due += t.interval;
            // Missed ticks are dropped: with interval 100, due 1000 and now 1350, it fires once
            // and is next due at 1450.
            if (t.due <= now) t.due = now + t.interval;
        } else {
            timers_.erase(it);
        }
        ++fired;
        if (fn) fn();
    }
    return fired;
}

}  // namespace runtime
