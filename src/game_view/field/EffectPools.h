#pragma once

#include <functional>
#include <memory>

#include "screen/stage3d/GAFMovieClipPool.h"

namespace game {

// The two pools of clips the score popups draw from, made once per run before
// the first round: 2 clips in advance, up to 4 kept for reuse.
class EffectPools {
public:
    static std::shared_ptr<SMovieClipPool> SCORE;
    // "CoinsParticles" in a coins game, "PointsParticles" in a lives game.
    static std::shared_ptr<SMovieClipPool> PARTICLES;

    // The first call makes SCORE, then PARTICLES, and calls back once both are
    // ready; a later call calls back at once.
    static void initPools(std::function<void()> callback);
    // Forgets both pools (tests).
    static void reset();
};

}  // namespace game
