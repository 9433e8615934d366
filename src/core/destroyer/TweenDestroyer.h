#pragma once

#include "core/destroyer/IDestroyable.h"
#include "tween/Tween.h"

namespace game {

// Kills a tween or delayed call on its first destroy (a finished one is left alone).
class TweenDestroyer : public IDestroyable {
public:
    explicit TweenDestroyer(tween::Tween tween) : tween_(tween) {}

    void destroy() override {
        tween_.kill();  // does nothing on a tween that has ended
        tween_ = {};
    }

private:
    tween::Tween tween_;
};

}  // namespace game
