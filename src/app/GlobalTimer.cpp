#include "app/GlobalTimer.h"

namespace game {

GlobalTimer::GlobalTimer(const runtime::Clock& clock) : clock_(clock) {}

GlobalTimer::Func GlobalTimer::schedule(Func func, int64_t delayMs, int64_t periodMs, uint32_t repeats) {
    const int64_t period = periodMs > 0 ? periodMs : 0;
    Task task{func, clock_.monotonicMs() + (delayMs > 0 ? delayMs : 0), period,
              period > 0 ? repeats : 1u, period > 0 && repeats == 0, false};
    tasks_.push_back(std::move(task));
    return func;
}

void GlobalTimer::unschedule(const Func& func) {
    for (Task& task : tasks_) {
        if (!task.cancelled && task.func == func) {
            task.cancelled = true;
            return;
        }
    }
}

void GlobalTimer::update() {
    const int64_t now = clock_.monotonicMs();
    // The length is read at every step: records appended by a running function
    // are visited in this same walk. Index access, since appending may reallocate.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].cancelled || tasks_[i].due > now) continue;
        Func func = tasks_[i].func;
        if (func && *func) (*func)();
        Task& task = tasks_[i];
        if (task.cancelled) continue;  // cancelled by its own function
        if (!task.endless) --task.repeatsLeft;
        if (task.endless || task.repeatsLeft > 0)
            task.due += task.period;
        else
            task.cancelled = true;
    }
    // Drop cancelled records back to front, keeping the order of the others.
    for (std::size_t i = tasks_.size(); i-- > 0;)
        if (tasks_[i].cancelled) tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::size_t GlobalTimer::size() const {
    std::size_t n = 0;
    for (const Task& task : tasks_)
        if (!task.cancelled) ++n;
    return n;
}

}  // namespace game
