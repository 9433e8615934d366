#pragma once

#include <functional>
#include <memory>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"

namespace game {

class ScoreEffectView;

// The short-lived effects of the card field, topmost in the field view: the
// particle trail behind a flying card, score popups, explosions, the bomb's
// white flash, the remover's thunder and the fireworks of a won round. Stage
// points and field points as each operation says; the view sits at the field
// view's origin, so field points are its own. Never touchable.
class GameFieldEffectsView : public DestroyableSprite {
public:
    GameFieldEffectsView();
    ~GameFieldEffectsView() override;

    void showFlyEffect(const std::shared_ptr<display::DisplayObject>& sprite, double duration);
    std::shared_ptr<ScoreEffectView> showScoreEffect(display::Point stagePoint, uint32_t value, uint32_t streak,
                                                     bool surplus = false, bool goodGame = false);
    // A deck card's surplus: it takes the place of the one before, still playing.
    void showSurplusEffect(display::Point stagePoint, uint32_t value, uint32_t number);
    void showGoodGameEffect(display::Point stagePoint, uint32_t bonus) { showScoreEffect(stagePoint, bonus, 0, false, true); }
    void showExplosion(display::Point stagePoint);
    void showBombExplosion(display::Point fieldPoint, std::function<void()> callback = {});
    void showRemoverEffect(display::Point stagePoint);
    void showFirework(double duration);
    void destroy() override;

    display::Sprite& flyEffects() { return *flyLayer_; }
    display::Sprite& scoreEffects() { return *scoreLayer_; }

private:
    std::shared_ptr<anim::MovieClip> playOnce(const std::string& name, display::DisplayObjectContainer& parent, float x, float y,
                                              bool children, std::function<void()> done = {});
    void delayed(double seconds, std::function<void()> fn);

    std::shared_ptr<display::Sprite> flyLayer_, scoreLayer_;
    std::weak_ptr<ScoreEffectView> lastSurplus_;
    Destroyer destroyer_;
};

}  // namespace game
