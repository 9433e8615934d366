#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Juggler.h"
#include "tween/Tween.h"

namespace tween {

// Runs tweens and delayed calls. A manager is one animatable: add it to the
// frame loop's juggler (or advance it by hand) and every tween moves with it.
//
// Targets are identified by a key, usually the address of the object tweened;
// the manager never dereferences it. A tween runs each property from the value
// it holds when the tween starts (after its delay) to the end value; tweens of
// different properties of one target run side by side, and a tween that starts
// takes its properties over from the running tweens of the same target (a tween
// left with no property is killed, without completing).
//
// Tweens made while the manager advances start with its next advance; tweens
// killed while it advances are not stepped again, not even later in that pass.
class TweenManager : public runtime::IAnimatable {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween of `target` lasting `duration` (seconds, or frames with `useFrames`).
    Tween to(TargetKey target, double duration);
    // The same, tied to the object's lifetime: once it is gone the tween never
    // touches it again.
    template <typename T>
    Tween to(const std::shared_ptr<T>& target, double duration) {
        Tween t = to(static_cast<TargetKey>(target.get()), duration);
        t.tieTo(target);
        return t;
    }
    // Calls `fn` once `delay` has passed; a delay of 0 calls it on the next
    // advance. A call with a target is killed and counted with that target's tweens.
    Tween delayedCall(double delay, std::function<void()> fn, TargetKey target = nullptr);

    // Kills every tween and delayed call of the target, waiting ones included;
    // answers how many were live.
    std::size_t killTweensOf(TargetKey target);
    // Whether the target has a live tween or delayed call, waiting ones included.
    bool isTweening(TargetKey target) const;
    void killAll();
    // Live tweens and delayed calls.
    std::size_t size() const;

    void advanceTime(double seconds) override;

private:
    void step(TweenCore& core, double seconds);
    void takeOver(const TweenCore& starter);
    void sweep();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    int advancing_ = 0;
};

}  // namespace tween
