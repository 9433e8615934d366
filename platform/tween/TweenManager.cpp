/*
 * Owns a list of tween states and moves them forward once per advance. Each step adds time, waits
 * out the delay, takes properties over from older tweens, then turns elapsed time into an eased
 * fraction and writes the values. Callbacks may add or kill tweens during this, so killing only
 * clears a flag and liveness is checked again after user code runs. Dead entries leave the list in
 * a sweep once no advance is running.
 */
#include "tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tween {

Tween TweenManager::to(TargetKey target, double duration) {
    auto core = std::make_shared<TweenCore>();
    core->target = target;
    core->duration = duration > 0 ? duration : 0;
    tweens_.push_back(core);
    return Tween(core);
}

Tween TweenManager::delayedCall(double delay, std::function<void()> fn, TargetKey target) {
    Tween t = to(target, 0);
    // With no properties and zero duration, the tween finishes in the first step that reaches the
    // delay, which runs `fn` as its completion.
    t.delay(delay).onComplete(std::move(fn));
    return t;
}

std::size_t TweenManager::killTweensOf(TargetKey target) {
    // Tweens made without a target share the null key, so null must not match them.
    if (!target) return 0;
    std::size_t killed = 0;
    for (auto& core : tweens_) {
        if (core->target == target && core->live()) {
            core->alive = false;
            ++killed;
        }
    }
    sweep();
    return killed;
}

bool TweenManager::isTweening(TargetKey target) const {
    return target && std::any_of(tweens_.begin(), tweens_.end(), [target](const auto& core) {
               return core->target == target && core->live();
           });
}

void TweenManager::killAll() {
    for (auto& core : tweens_) core->alive = false;
    sweep();
}

std::size_t TweenManager::size() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) { return core->live(); }));
}

void TweenManager::advanceTime(double seconds) {
    // A counter rather than a flag, so an advance nested in a callback cannot sweep while the
    // outer one is still looping.
    ++advancing_;
    // Tweens added by callbacks land past `count` and wait for the next advance.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        std::shared_ptr<TweenCore> core = tweens_[i];  // callbacks may drop it from the list
        if (core->live()) step(*core, seconds);
    }
    --advancing_;
    sweep();
}

void TweenManager::sweep() {
    // Dead tweens are dropped only outside an advance, so no callback that is
    // running is destroyed under its own feet.
    if (advancing_ > 0) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& core) { return !core->live(); }),
                  tweens_.end());
}

void TweenManager::takeOver(const TweenCore& starter) {
    if (!starter.target || starter.properties.empty()) return;
    for (auto& other : tweens_) {
        // Waiting tweens keep their properties; they do their own takeover when they start.
        if (other.get() == &starter || other->target != starter.target || !other->started || !other->live()) continue;
        auto& props = other->properties;
        if (props.empty()) continue;  // a delayed call owns no property
        props.erase(std::remove_if(props.begin(), props.end(),
                                   [&starter](const TweenCore::Property& p) {
                                       return std::any_of(starter.properties.begin(), starter.properties.end(),
                                                          [&p](const auto& mine) { return mine.name == p.name; });
                                   }),
                    props.end());
        if (props.empty()) other->alive = false;
    }
}

void TweenManager::step(TweenCore& core, double seconds) {
    core.elapsed += core.useFrames ? 1.0 : seconds;
    if (!core.started) {
        if (core.elapsed < core.delay) return;
        core.started = true;
        // Must come before the start values are read below, so the older tween no longer writes
        // the property.
        takeOver(core);
        if (core.onStart) core.onStart();
        if (!core.live()) return;
    }

    // Time beyond the delay counts: with delay 1 and elapsed 1.25, the tween begins 0.25 in.
    const double local = core.elapsed - core.delay;
    bool finished = false;
    double fraction = 1;
    bool backwards = false;
    if (core.duration <= 0) {
        finished = true;
    } else {
        double cycle = std::floor(local / core.duration);
        // With duration 2 and repeat 1, local 2.5 gives cycle 1 and fraction 0.25; local 4 gives
        // cycle 2, so the tween finishes, held at the end of cycle 1.
        if (core.repeat >= 0 && cycle > core.repeat) {
            finished = true;
            cycle = core.repeat;
        } else {
            fraction = (local - cycle * core.duration) / core.duration;
        }
        // Odd cycles run backwards, so a yoyo tween with repeat 1 finishes on its start value.
        backwards = core.yoyo && std::fmod(cycle, 2.0) == 1.0;
    }
    const double eased = core.ease(backwards ? 1 - fraction : fraction);

    for (std::size_t i = 0; i < core.properties.size() && core.live(); ++i) {
        auto& p = core.properties[i];
        if (!p.hasStart) {
            p.start = p.get ? p.get() : 0;
            p.hasStart = true;
        }
        p.set(p.start + (p.end - p.start) * eased);
    }
    if (!core.live()) return;
    if (core.onUpdate) core.onUpdate();
    if (!finished || !core.live()) return;
    // Cleared before the callback, so `onComplete` already sees this tween as dead.
    core.alive = false;
    if (core.onComplete) core.onComplete();
}

}  // namespace tween
