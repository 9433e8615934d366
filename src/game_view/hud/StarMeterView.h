#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "display/Point.h"
#include "game_view/hud/StarMeterProgress.h"

namespace game {

class GAFMCUtils;
class ParticleRenderer;

// One star of the star meter: it fills when the shown score reaches its
// point, empties when the score falls below it, and blinks with particles.
class StarMeterStarView : public IDestroyable {
public:
    static constexpr unsigned STATE_NONE = 0;
    static constexpr unsigned STATE_PLAY = 1;
    static constexpr unsigned STATE_ACTIVATE = 2;
    static constexpr const char* ACTIVATE_LABEL = "activate";
    // Where coins leave the star from, in the star clip's space.
    static const display::Point PIVOT;

    StarMeterStarView(std::shared_ptr<anim::MovieClip> view, uint32_t checkPoint);
    ~StarMeterStarView() override;
    void show();
    void hide();
    void blink();
    display::Point getGlobalPivot() const;
    uint32_t checkPoint() const { return checkPoint_; }
    const std::shared_ptr<anim::MovieClip>& view() const { return view_; }
    bool isFilled() const { return filled_; }
    unsigned state() const { return state_; }
    void destroy() override;

private:
    void clearState();

    std::shared_ptr<anim::MovieClip> view_;
    std::shared_ptr<GAFMCUtils> anim_;
    std::shared_ptr<ParticleRenderer> particles_;
    unsigned state_ = STATE_NONE;
    bool filled_ = false;
    uint32_t checkPoint_;
};

// The star meter at the top of the level HUD: the score as a number and as a
// bar sliding along a track with three stars, which fill as the score reaches
// their points. The victory sequence borrows it to blink the new stars.
class StarMeterView : public IDestroyable {
public:
    static constexpr double ANIMATION_DURATION = 0.2;

    explicit StarMeterView(std::shared_ptr<anim::MovieClip> view);
    ~StarMeterView() override;

    void playAppear();
    // Tweens the shown score to `value` over 0.2 s.
    void setScore(uint32_t value);
    uint32_t score() const { return score_; }
    // Redraws the meter at once.
    void setScoreNow(double value);
    void init(const std::vector<uint32_t>& starPoints);
    void scoreBlink();
    void starBlink(int index);
    display::Point getStarPivot(int index) const;
    display::Point getScoresPivot() const;
    const std::shared_ptr<anim::MovieClip>& view() const { return view_; }
    const std::vector<std::shared_ptr<StarMeterStarView>>& stars() const { return stars_; }
    // The bar's offset from the window's left edge.
    double barOffset() const;
    void destroy() override;

private:
    Destroyer destroyer_;
    std::shared_ptr<anim::MovieClip> view_, trackBg_, track_, score_view_, starsClip_;
    std::shared_ptr<display::DisplayObject> trackMask_;
    std::vector<std::shared_ptr<StarMeterStarView>> stars_;
    uint32_t score_ = 0;
    double shown_ = 0;
    StarMeterProgress progress_;
    int scoreTweenKey_ = 0;
    bool destroyed_ = false;
};

}  // namespace game
