/*
 * Lets callers configure, query and stop a tween through a weak pointer to state its manager owns.
 * Setters lock that state, skip a tween that is no longer live, and return the handle for
 * chaining. Nothing is animated here: stored values are read when the manager steps the tween.
 */
#include "tween/Tween.h"

#include <utility>

namespace tween {

// A killed or finished tween can still be locked until its manager sweeps it out, so a successful
// lock alone does not prove it live.
std::shared_ptr<TweenCore> Tween::live() const {
    auto core = core_.lock();
    return core && core->live() ? core : nullptr;
}

bool Tween::isAlive() const { return live() != nullptr; }

void Tween::kill() {
    if (auto core = core_.lock()) core->alive = false;
}

bool Tween::hasStarted() const {
    auto core = live();
    return core && core->started;
}

TargetKey Tween::target() const {
    auto core = core_.lock();
    return core ? core->target : nullptr;
}

Tween& Tween::prop(std::string name, std::function<double()> get, std::function<void(double)> set, double end) {
    // An empty setter is refused because the manager calls `set` unchecked; an empty getter is
    // accepted and makes the property start from 0.
    if (auto core = live(); core && set) {
        TweenCore::Property p;
        p.name = std::move(name);
        p.get = std::move(get);
        p.set = std::move(set);
        p.end = end;
        core->properties.push_back(std::move(p));
    }
    return *this;
}

Tween& Tween::fromTo(std::string name, std::function<void(double)> set, double start, double end) {
    if (auto core = live(); core && set) {
        TweenCore::Property p;
        p.name = std::move(name);
        p.set = std::move(set);
        p.start = start;
        p.end = end;
        // Stops the manager from overwriting `start` on the first step.
        p.hasStart = true;
        core->properties.push_back(std::move(p));
    }
    return *this;
}

Tween& Tween::ease(Ease ease) {
    if (auto core = live()) core->ease = std::move(ease);
    return *this;
}

Tween& Tween::delay(double delay) {
    if (auto core = live()) core->delay = delay > 0 ? delay : 0;
    return *this;
}

Tween& Tween::repeat(int count) {
    if (auto core = live()) core->repeat = count < -1 ? -1 : count;
    return *this;
}

Tween& Tween::yoyo(bool on) {
    if (auto core = live()) core->yoyo = on;
    return *this;
}

Tween& Tween::useFrames(bool on) {
    if (auto core = live()) core->useFrames = on;
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (auto core = live()) core->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (auto core = live()) core->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto core = live()) core->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::tieTo(std::weak_ptr<void> owner) {
    if (auto core = live()) {
        core->guard = std::move(owner);
        // An empty weak pointer counts as expired, so this flag is what keeps an untied tween
        // alive; tying to an empty owner ends the tween at once.
        core->guarded = true;
    }
    return *this;
}

}  // namespace tween
