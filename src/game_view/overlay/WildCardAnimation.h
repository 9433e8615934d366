#pragma once

#include <functional>
#include <memory>

#include "anim/MovieClip.h"
#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_management/game/core/cards/Card.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/field/cards/CardSprite.h"
#include "tween/Tween.h"

namespace game {

class GAFMCUtils;
class ParticleRenderer;

// The blink a flown wild card lands with: the "WildCardBlink" clip with the
// wild card's own clip under its thumb.
class WildCardBlinkAnimation : public display::Sprite {
public:
    WildCardBlinkAnimation();
    ~WildCardBlinkAnimation() override;
    // Plays the blink once, then calls back.
    void start(std::function<void()> callback);
    void dispose() override;
    anim::MovieClip* clip() const { return clip_.get(); }

private:
    std::shared_ptr<anim::MovieClip> clip_;
    std::shared_ptr<GAFMCUtils> anim_;
};

// One flight of a wild card from the wild-card button to the deck: 19 frames
// unseen, then a spinning arc of the field's tempo (49 frames at 1.35), two
// full turns, growing from 0.7, with a particle trail; then the landing blink.
class WildCardAnimation : public DestroyableSprite {
public:
    static constexpr int DELAY = 19;
    static constexpr int ARC_FRAMES = 37;
    // The flight's length in frames: the whole part of 37 times the field tempo.
    static int duration();
    // The wait plus the flight.
    static int totalDurationFrames() { return DELAY + duration(); }
    double alphaTime() const { return 8.0 / duration(); }
    double scaleTime() const { return 7.0 / duration(); }

    WildCardAnimation(const CardPtr& card, const ViewComponentData& from, const ViewComponentData& to, double globalDeltaY,
                      std::function<void(WildCardAnimation&)> onComplete);
    ~WildCardAnimation() override;

    void start();
    void destroy() override;

    // The sprite's state at progress t (0 … 1) of the flight, in the animation's space.
    struct State {
        double x = 0, y = 0, rotation = 0, scale = 1, alpha = 1;
    };
    State stateAt(double t) const;
    const CardSpritePtr& cardSprite() const { return cardSprite_; }
    display::Point from() const { return position0_; }
    display::Point to() const { return position1_; }
    double progress() const { return percent_; }
    WildCardBlinkAnimation* blink() const { return blinkAnimation_.get(); }

private:
    void fly();
    void land();
    void finish();

    CardSpritePtr cardSprite_;
    ViewComponentData from_, to_;
    display::Point position0_, position1_;
    double globalDeltaY_;
    std::function<void(WildCardAnimation&)> onComplete_;
    std::shared_ptr<WildCardBlinkAnimation> blinkAnimation_;
    std::shared_ptr<anim::MovieClip> flyClip_;
    std::shared_ptr<ParticleRenderer> flyParticles_;
    tween::Tween tween_;
    double percent_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Runs the wild cards' flights in one container, several at once, each with
// its own completion callback; destroying it ends them all without callbacks.
class WildCardAnimator {
public:
    static constexpr double ARC_HEIGHT = 100;
    explicit WildCardAnimator(std::shared_ptr<display::DisplayObjectContainer> container);
    ~WildCardAnimator();
    void showWildCardAnimation(const CardPtr& card, const ViewComponentData& from, const ViewComponentData& to,
                               std::function<void()> onComplete);
    void destroy();
    std::size_t running() const { return animations_.size(); }

private:
    std::shared_ptr<display::DisplayObjectContainer> container_;
    std::map<WildCardAnimation*, std::pair<std::shared_ptr<WildCardAnimation>, std::function<void()>>> animations_;
};

}  // namespace game
