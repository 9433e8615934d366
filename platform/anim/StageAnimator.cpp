#include "anim/StageAnimator.h"

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "display/DisplayEvent.h"
#include "display/Stage.h"

namespace anim {

void initAnimator(display::Stage& stage, const std::shared_ptr<runtime::Juggler>& juggler) {
    const auto& animator = Settings::animator();
    animator->markInited();
    animator->attach(juggler, animator);
    std::weak_ptr<Animator> weak = animator;
    stage.addEventListener(display::DisplayEvent::ADDED, [weak](runtime::Event&) {
        if (auto a = weak.lock()) a->rebuild();
    });
    // "removed" comes before the object leaves: rebuild now and once more when it has gone.
    stage.addEventListener(display::DisplayEvent::REMOVED, [weak](runtime::Event&) {
        if (auto a = weak.lock()) {
            a->rebuild();
            a->requestRebuild();
        }
    });
    animator->rebuild();
}

}  // namespace anim
