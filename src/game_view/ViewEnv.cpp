#include "game_view/ViewEnv.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {
runtime::Timers* g_timers = nullptr;
double g_width = 870, g_height = 670;
IFieldSounds* g_sounds = nullptr;
std::vector<std::pair<ViewEnv::SizeWatchId, std::function<void()>>>& sizeWatchers() {
    static std::vector<std::pair<ViewEnv::SizeWatchId, std::function<void()>>> watchers;
    return watchers;
}
ViewEnv::SizeWatchId g_nextWatch = 0;
}  // namespace

double ViewEnv::gameWidth() { return g_width; }
double ViewEnv::gameHeight() { return g_height; }
void ViewEnv::setGameSize(double width, double height) {
    if (width == g_width && height == g_height) return;
    g_width = width;
    g_height = height;
    // A watcher may unwatch itself or another while it lays its view out.
    const auto watchers = sizeWatchers();
    for (const auto& [id, changed] : watchers) {
        const auto& now = sizeWatchers();
        if (std::any_of(now.begin(), now.end(), [id = id](const auto& w) { return w.first == id; }) && changed) changed();
    }
}

double ViewEnv::designHeight() { return std::min(g_height, DESIGN_HEIGHT); }
double ViewEnv::bandTop() { return std::trunc(std::max(0.0, g_height - DESIGN_HEIGHT) / 2); }

ViewEnv::SizeWatchId ViewEnv::watchGameSize(std::function<void()> changed) {
    const SizeWatchId id = ++g_nextWatch;
    sizeWatchers().emplace_back(id, std::move(changed));
    return id;
}

void ViewEnv::unwatchGameSize(SizeWatchId id) {
    auto& w = sizeWatchers();
    w.erase(std::remove_if(w.begin(), w.end(), [id](const auto& e) { return e.first == id; }), w.end());
}

tween::TweenManager& ViewEnv::tweens() {
    if (auto installed = StarlingEnv::tweens()) return *installed;
    static tween::TweenManager idle;
    return idle;
}

IFieldSounds* ViewEnv::sounds() { return g_sounds; }
void ViewEnv::setSounds(IFieldSounds* sounds) { g_sounds = sounds; }

runtime::Timers* ViewEnv::timers() { return g_timers; }
void ViewEnv::setTimers(runtime::Timers* timers) { g_timers = timers; }

Motion::Motion(const std::shared_ptr<display::DisplayObject>& object, double duration)
    : object_(object.get()), tween_(ViewEnv::tweens().to(object, duration)) {}

Motion& Motion::x(double v) {
    auto* o = object_;
    tween_.prop("x", [o] { return double(o->x()); }, [o](double value) { o->setX(float(value)); }, v);
    return *this;
}
Motion& Motion::y(double v) {
    auto* o = object_;
    tween_.prop("y", [o] { return double(o->y()); }, [o](double value) { o->setY(float(value)); }, v);
    return *this;
}
Motion& Motion::rotation(double v) {
    auto* o = object_;
    tween_.prop("rotation", [o] { return double(o->rotation()); }, [o](double value) { o->setRotation(float(value)); }, v);
    return *this;
}
Motion& Motion::scaleX(double v) {
    auto* o = object_;
    tween_.prop("scaleX", [o] { return double(o->scaleX()); }, [o](double value) { o->setScaleX(float(value)); }, v);
    return *this;
}
Motion& Motion::scaleY(double v) {
    auto* o = object_;
    tween_.prop("scaleY", [o] { return double(o->scaleY()); }, [o](double value) { o->setScaleY(float(value)); }, v);
    return *this;
}
Motion& Motion::alpha(double v) {
    auto* o = object_;
    tween_.prop("alpha", [o] { return double(o->alpha()); }, [o](double value) { o->setAlpha(float(value)); }, v);
    return *this;
}
Motion& Motion::ease(const tween::Ease& e) {
    tween_.ease(e);
    return *this;
}
Motion& Motion::delay(double d) {
    tween_.delay(d);
    return *this;
}
Motion& Motion::repeat(int count) {
    tween_.repeat(count);
    return *this;
}
Motion& Motion::yoyo(bool on) {
    tween_.yoyo(on);
    return *this;
}
Motion& Motion::onComplete(std::function<void()> fn) {
    tween_.onComplete(std::move(fn));
    return *this;
}
Motion& Motion::onUpdate(std::function<void()> fn) {
    tween_.onUpdate(std::move(fn));
    return *this;
}

}  // namespace game
