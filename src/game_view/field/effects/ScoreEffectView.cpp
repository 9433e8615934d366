#include "game_view/field/effects/ScoreEffectView.h"

#include "core/localization/Localization.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "configuration/GameType.h"
#include "screen/display/ArtContract.h"
#include "game_view/field/EffectPools.h"

namespace game {

namespace {

std::string replaced(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// A clip from the pool (or made on the spot without one), played once with its nested clips.
std::shared_ptr<anim::MovieClip> playPooled(const std::shared_ptr<SMovieClipPool>& pool, const std::string& name,
                                            display::Sprite& parent, Destroyer& destroyer,
                                            const std::function<void(anim::MovieClip&)>& setUp = {}) {
    std::shared_ptr<anim::MovieClip> clip = pool ? pool->getMC() : SMovieClip::create(name);
    if (!clip) {
        ArtContract::missing(name);
        return nullptr;
    }
    if (setUp) setUp(*clip);
    parent.addChild(clip);
    auto runner = GAFMCUtils::create(clip);
    runner->setPlayChildren(true);
    if (pool) runner->setPool(pool);
    else runner->setAutoDestroyMC(true);
    runner->setDestroyer(destroyer);
    runner->playOnce();
    return clip;
}

}  // namespace

ScoreEffectView::ScoreEffectView(int32_t value, uint32_t streak, bool surplus, bool goodGame)
    : value_(value), streak_(streak), surplus_(surplus), goodGame_(goodGame) {
    setTouchable(false);
}

ScoreEffectView::~ScoreEffectView() = default;

std::string ScoreEffectView::streakText(uint32_t streak, bool surplus, bool goodGame) {
    if (goodGame) return loc("game_good_game");
    if (!surplus && streak >= 5) return replaced(loc("game_streak_label"), std::to_string(streak));
    if (surplus && streak > 0) return replaced(loc("game_surplus"), std::to_string(streak));
    return {};
}

void ScoreEffectView::start() {
    playPooled(EffectPools::PARTICLES, GameType::isCoinsGame() ? "CoinsParticles" : "PointsParticles", *this, destroyer_);
    const std::string streak = streakText(streak_, surplus_, goodGame_);
    const int32_t value = value_;
    playPooled(EffectPools::SCORE, "ScoreAnimation", *this, destroyer_, [value, streak](anim::MovieClip& clip) {
        auto* mc = clip.clip("mc");
        if (!mc) {
            ArtContract::missing("ScoreAnimation.mc");
            return;
        }
        auto* valueTf = mc->textField("value_tf");
        if (!valueTf) ArtContract::missing("ScoreAnimation.mc.value_tf");
        if (valueTf) {
            valueTf->setFieldSize(160, valueTf->fieldHeight());
            valueTf->setText(std::to_string(value) + "!");
            valueTf->setX(-80);
        }
        auto* streakTf = mc->textField("streak_tf");
        if (!streakTf) ArtContract::missing("ScoreAnimation.mc.streak_tf");
        if (streakTf) {
            streakTf->setFieldSize(500, streakTf->fieldHeight());
            streakTf->setX(-250);
            streakTf->setText(streak);
            streakTf->setVisible(!streak.empty());
        }
        auto* coin = mc->part("coin");
        if (!coin) ArtContract::missing("ScoreAnimation.mc.coin");
        if (coin) {
            coin->setVisible(GameType::isCoinsGame());
            coin->setX(valueTf ? valueTf->x() - 24 : -104);
        }
    });
}

void ScoreEffectView::destroy() { destroyer_.destroy(); }

}  // namespace game
