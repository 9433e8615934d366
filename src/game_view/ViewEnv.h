#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "display/DisplayObject.h"
#include "runtime/Timers.h"
#include "tween/Ease.h"
#include "tween/TweenManager.h"

namespace game {

class IFieldSounds;

// What the level screen's views run on: the display list's tween manager (the
// animation clock, installed by the engine's owner) and the runtime's
// millisecond timers (for the few steps timed in milliseconds).
class ViewEnv {
public:
    // The installed tween manager, or a private one that nothing advances.
    static tween::TweenManager& tweens();
    // The installed timers, or null (then timed steps do not run).
    static runtime::Timers* timers();
    static void setTimers(runtime::Timers* timers);
    // The game area in design units (`LayerManager.GAME_WIDTH` and `GAME_HEIGHT`);
    // the owner of the views keeps it up to date, 870 x 670 until then.
    static double gameWidth();
    static double gameHeight();
    // A new size tells every watcher, in the order they came, once the size is set.
    static void setGameSize(double width, double height);
    // The height the round's art is laid out in: 670, or less in a smaller area.
    // A window taller than the design shape shows that band whole across its
    // width, centred; its top lies `bandTop` below the area's top edge.
    static constexpr double DESIGN_HEIGHT = 670;
    static double designHeight();
    static double bandTop();
    // Called after every change of the game size (a live resize) until unwatched.
    using SizeWatchId = uint64_t;
    static SizeWatchId watchGameSize(std::function<void()> changed);
    static void unwatchGameSize(SizeWatchId id);
    // The level screen's sound effects, or null (then nothing sounds).
    static IFieldSounds* sounds();
    static void setSounds(IFieldSounds* sounds);
};

// Fluent tweens of the usual display properties; each tween is tied to the
// object's life and keyed by its address, so killTweensOf(object) stops it.
class Motion {
public:
    Motion(const std::shared_ptr<display::DisplayObject>& object, double duration);
    Motion& x(double v);
    Motion& y(double v);
    // Radians; the tween runs the plain value, the display list keeps it within ±π.
    Motion& rotation(double v);
    Motion& scaleX(double v);
    Motion& scaleY(double v);
    Motion& scale(double v) { return scaleX(v).scaleY(v); }
    Motion& alpha(double v);
    Motion& ease(const tween::Ease& e);
    Motion& delay(double d);
    Motion& repeat(int count);
    Motion& yoyo(bool on = true);
    Motion& onComplete(std::function<void()> fn);
    Motion& onUpdate(std::function<void()> fn);
    tween::Tween tween() const { return tween_; }

private:
    display::DisplayObject* object_;
    tween::Tween tween_;
};

// Kills every tween and delayed call keyed by the object.
inline void killTweensOf(const display::DisplayObject* object) { ViewEnv::tweens().killTweensOf(object); }

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

}  // namespace game

namespace game {
inline bool isTweening(const display::DisplayObject* object) { return ViewEnv::tweens().isTweening(object); }
}  // namespace game
