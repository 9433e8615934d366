#include "game_view/field/EffectPools.h"

#include "configuration/GameType.h"

namespace game {

std::shared_ptr<SMovieClipPool> EffectPools::SCORE;
std::shared_ptr<SMovieClipPool> EffectPools::PARTICLES;

void EffectPools::initPools(std::function<void()> callback) {
    if (SCORE) {
        if (callback) callback();
        return;
    }
    SCORE = std::make_shared<SMovieClipPool>("ScoreAnimation", 2, 4, [callback] {
        PARTICLES = std::make_shared<SMovieClipPool>(GameType::isCoinsGame() ? "CoinsParticles" : "PointsParticles", 2, 4, callback);
    });
}

void EffectPools::reset() {
    if (SCORE) SCORE->destroy();
    if (PARTICLES) PARTICLES->destroy();
    SCORE.reset();
    PARTICLES.reset();
}

}  // namespace game
