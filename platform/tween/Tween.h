#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "tween/Ease.h"
#include "tween/TweenCore.h"

namespace tween {

// A handle on a tween or a delayed call that a `TweenManager` runs. Handles are
// cheap to copy and observe the tween without keeping it alive: once it has
// finished or been killed, every setter does nothing and `isAlive()` is false.
//
// A tween is configured right after `TweenManager::to` and starts on the next
// advance of its manager at the earliest, so setters chained onto the call
// apply before any value is touched.
class Tween {
public:
    Tween() = default;

    bool isAlive() const;
    // Stops the tween where it is, without completing it. Safe from any callback,
    // also the tween's own.
    void kill();
    // True once the delay has passed and the tween has begun.
    bool hasStarted() const;
    TargetKey target() const;

    // A property tweened from the value `get` reads when the tween starts to `end`.
    // `name` identifies the property within the target: a later tween of the same
    // target and name takes the property over when it starts.
    Tween& prop(std::string name, std::function<double()> get, std::function<void(double)> set, double end);
    // A plain field of the target.
    template <std::floating_point T>
    Tween& prop(std::string name, T& field, double end) {
        return prop(
            std::move(name), [&field] { return static_cast<double>(field); },
            [&field](double v) { field = static_cast<T>(v); }, end);
    }
    // A value with a start of its own, for values the tween alone drives.
    Tween& fromTo(std::string name, std::function<void(double)> set, double start, double end);

    Tween& ease(Ease ease);
    Tween& delay(double delay);
    // Extra cycles after the first; -1 repeats without end (onComplete never runs).
    Tween& repeat(int count);
    // Every second cycle plays backwards, easing included.
    Tween& yoyo(bool on = true);
    // Duration and delay count advances (frames) instead of seconds.
    Tween& useFrames(bool on = true);
    Tween& onStart(std::function<void()> fn);
    // After every step that changed the values, the last one included.
    Tween& onUpdate(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    // Ties the tween to an owner: once the owner is gone, the tween dies without
    // touching anything or calling anything.
    Tween& tieTo(std::weak_ptr<void> owner);

private:
    friend class TweenManager;
    explicit Tween(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<TweenCore> live() const;

    std::weak_ptr<TweenCore> core_;
};

}  // namespace tween
