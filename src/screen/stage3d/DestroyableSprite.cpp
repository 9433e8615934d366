#include "screen/stage3d/DestroyableSprite.h"

namespace game {

void DestroyableSprite::destroy() {
    if (destroyInvoked_) return;
    destroyInvoked_ = true;
    if (disposing_) return;  // reached from dispose: the disposal goes on there
    auto keep = sharedSelf();
    removeFromParent(false);
    dispose();
}

void DestroyableSprite::dispose() {
    if (!destroyInvoked_) {
        disposing_ = true;
        destroy();
        disposing_ = false;
        destroyInvoked_ = true;
    }
    display::Sprite::dispose();
}

}  // namespace game
