#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Clock.h"

namespace game {

// Runs functions after a delay, once or periodically, from the frame event.
// `App` calls `update()` first on every frame.
//
// A scheduled function is a `GlobalTimer::Func`: a shared function object whose
// identity is what `unschedule` looks for, so the same object can be
// rescheduled and cancelled (a plain std::function cannot be compared).
class GlobalTimer {
public:
    using Func = std::shared_ptr<const std::function<void()>>;
    static Func makeFunc(std::function<void()> fn) {
        return std::make_shared<const std::function<void()>>(std::move(fn));
    }

    explicit GlobalTimer(const runtime::Clock& clock = runtime::Clock::instance());

    // Due at now + delay (ms). Without a period it runs once whatever `repeats`
    // says; with a period and 0 repeats it runs without end; with a period and n
    // repeats, n times. Returns `func` for chaining into a later unschedule.
    Func schedule(Func func, int64_t delayMs, int64_t periodMs = 0, uint32_t repeats = 0);
    // Cancels the first live record that holds `func`; a function scheduled
    // twice needs two calls.
    void unschedule(const Func& func);

    // Runs every due record. Records scheduled by a function run during the walk
    // are visited in the same walk; a periodic record runs at most once per
    // update, keeping its cadence from its previous due time.
    void update();

    // Live (not cancelled) records.
    std::size_t size() const;

private:
    struct Task {
        Func func;
        int64_t due;
        int64_t period;
        uint32_t repeatsLeft;
        bool endless;
        bool cancelled;
    };
    const runtime::Clock& clock_;
    std::vector<Task> tasks_;
};

}  // namespace game
