#pragma once

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"

namespace game {

// A GPU sprite whose disposal runs its destroy logic once. Destroying removes
// the sprite from its parent and disposes it; disposing it (say, with its
// parent) runs the destroy logic without removing it. Subclasses release their
// own things in `destroy`, starting with `if (destroyInvoked()) return;` and
// ending with a call of the base.
class DestroyableSprite : public display::Sprite, public IDestroyable {
public:
    void destroy() override;
    void dispose() override;
    bool destroyInvoked() const { return destroyInvoked_; }

private:
    bool destroyInvoked_ = false;
    bool disposing_ = false;
};

}  // namespace game
