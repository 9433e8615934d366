#pragma once

#include <cstdint>

namespace runtime {

// The one source of time. Game and platform code never read the wall clock
// directly: they ask a Clock, so tests can step time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale; only differences mean anything.
    virtual int64_t monotonicMs() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t epochMs() const = 0;

    // The process-wide clock: the system clock unless a test installed another.
    static Clock& instance();
    // Installs `clock` as the process-wide clock (nullptr restores the system clock).
    // The caller keeps it alive while it is installed.
    static void setInstance(Clock* clock);
};

class SystemClock final : public Clock {
public:
    int64_t monotonicMs() const override;
    int64_t epochMs() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t monotonicMs = 0, int64_t epochMs = 1'700'000'000'000) noexcept
        : monotonic_(monotonicMs), epoch_(epochMs) {}

    int64_t monotonicMs() const override { return monotonic_; }
    int64_t epochMs() const override { return epoch_; }

    // Moves both scales forward by `ms`.
    void advance(int64_t ms) noexcept {
        monotonic_ += ms;
        epoch_ += ms;
    }
    void setEpochMs(int64_t ms) noexcept { epoch_ = ms; }

private:
    int64_t monotonic_;
    int64_t epoch_;
};

// Installs a clock as the process-wide one for the lifetime of the guard.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { Clock::setInstance(&clock); }
    ~ScopedClock() { Clock::setInstance(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace runtime
