/*
 * Holds the process-wide juggler and tween manager, and starts opacity tweens on a manager the
 * caller passes in. Views fetch the manager with tweens(), start fades with fadeTo() or fade(),
 * and stop them with killFades() under the same object address.
 */
#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {
std::shared_ptr<runtime::Juggler>& jugglerSlot() {
    static std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    return juggler;
}
std::shared_ptr<tween::TweenManager>& tweensSlot() {
    static std::shared_ptr<tween::TweenManager> tweens;
    return tweens;
}
}  // namespace

const std::shared_ptr<runtime::Juggler>& StarlingEnv::juggler() { return jugglerSlot(); }

void StarlingEnv::setJuggler(std::shared_ptr<runtime::Juggler> juggler) {
    // Null installs a fresh juggler, so juggler() does not answer null.
    jugglerSlot() = juggler ? std::move(juggler) : std::make_shared<runtime::Juggler>();
}

std::shared_ptr<tween::TweenManager> StarlingEnv::tweens() { return tweensSlot(); }

void StarlingEnv::setTweens(std::shared_ptr<tween::TweenManager> tweens) { tweensSlot() = std::move(tweens); }

tween::Tween StarlingEnv::fadeTo(const std::shared_ptr<tween::TweenManager>& tweens, display::DisplayObject& object,
                                 double alpha, double duration, std::function<void()> done) {
    if (!tweens) {
        object.setAlpha(static_cast<float>(alpha));
        // Runs before fadeTo() returns, so callers must set whatever state the callback checks
        // beforehand.
        if (done) done();
        return {};
    }
    display::DisplayObject* target = &object;
    tween::Tween t = tweens->to(static_cast<tween::TargetKey>(target), duration);
    // The accessors below hold a raw pointer, so the tween is tied to the object's life. An object
    // with no shared owner stays untied and needs killFades() before it goes.
    if (auto self = object.sharedSelf()) t.tieTo(self);
    t.prop(
         "alpha", [target] { return static_cast<double>(target->alpha()); },
         [target](double v) { target->setAlpha(static_cast<float>(v)); }, alpha)
        .ease(tween::Ease::linear());
    if (done) t.onComplete(std::move(done));
    return t;
}

tween::Tween StarlingEnv::fade(const std::shared_ptr<tween::TweenManager>& tweens, const void* key,
                               std::weak_ptr<void> owner, std::function<double()> get, std::function<void(double)> set,
                               double alpha, double duration, std::function<void()> done) {
    if (!tweens) {
        set(alpha);
        if (done) done();
        return {};
    }
    tween::Tween t = tweens->to(static_cast<tween::TargetKey>(key), duration);
    // An empty or expired owner leaves the tween untied; whatever the accessors use must then
    // outlast it.
    if (!owner.expired()) t.tieTo(std::move(owner));
    t.prop("alpha", std::move(get), std::move(set), alpha).ease(tween::Ease::linear());
    if (done) t.onComplete(std::move(done));
    return t;
}

void StarlingEnv::killFades(const std::weak_ptr<tween::TweenManager>& tweens, const display::DisplayObject& object) {
    // The key must be the DisplayObject address that fadeTo() used. A manager already gone is
    // simply skipped.
    if (auto t = tweens.lock()) t->killTweensOf(static_cast<tween::TargetKey>(&object));
}

}  // namespace game
