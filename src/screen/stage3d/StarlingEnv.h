#pragma once

#include <memory>

#include <functional>

#include "display/DisplayObject.h"
#include "runtime/Juggler.h"
#include "tween/TweenManager.h"

namespace game {

// What the helpers of the GPU display list share: the display list's juggler
// (clip runners, clip pools while they warm up, the overlays' spinners) and
// the tween manager the dialogs and overlays fade with. The engine's owner
// installs both when it starts; until then the juggler is a fresh one that
// nothing advances and there are no tweens, so fades end at once.
class StarlingEnv {
public:
    static const std::shared_ptr<runtime::Juggler>& juggler();
    static void setJuggler(std::shared_ptr<runtime::Juggler> juggler);

    // Null when no tween manager is installed.
    static std::shared_ptr<tween::TweenManager> tweens();
    static void setTweens(std::shared_ptr<tween::TweenManager> tweens);

    // Tweens the object's opacity to `alpha` over `duration` seconds on `tweens`
    // and then calls `done`; the tween dies with the object and is killed with
    // `killFades`. Without a tween manager the end value is applied and `done`
    // called at once.
    static tween::Tween fadeTo(const std::shared_ptr<tween::TweenManager>& tweens, display::DisplayObject& object,
                               double alpha, double duration, std::function<void()> done = {});
    static void killFades(const std::weak_ptr<tween::TweenManager>& tweens, const display::DisplayObject& object);
    // The same for any opacity: `key` identifies the target, `owner` ties the tween to its life.
    static tween::Tween fade(const std::shared_ptr<tween::TweenManager>& tweens, const void* key,
                             std::weak_ptr<void> owner, std::function<double()> get, std::function<void(double)> set,
                             double alpha, double duration, std::function<void()> done = {});
};

}  // namespace game
