#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "screen/stage3d/DestroyableSprite.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_view/background/SceneryLayout.h"
#include "game_view/layer/ISceneryView.h"
#include "mvc/IView.h"

namespace game {

class GAFMCUtils;

// The device-motion source the scenery moves against: a smoothed tilt on each
// axis within -1 … 1, and a change notification after every update.
class ISceneryParallax {
public:
    virtual ~ISceneryParallax() = default;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    // Answers a function that stops the listening.
    virtual std::function<void()> onChange(std::function<void()> listener) = 0;
};

// The level's scenery: the bottom view of the level screen. It makes the
// scenery clip once its atlases exist, scales it to cover the game area with
// a margin for the parallax, plays or skips the clip's start, then keeps the
// ambient animation running, stands still while a dialog is up, shakes on
// request and moves against the parallax. It talks to nobody: it dispatches
// bubbling `StarlingGameBackgroundViewEvent`s.
class StarlingGameBackgroundView : public DestroyableSprite, public mvc::IView, public ISceneryView {
public:
    static constexpr const char* IDLE_ANIMATION_LABEL = "idle_animation";
    static constexpr const char* IDLE_LABEL = "idle";
    // Makes the GPU textures of a resource's atlases and calls back; none set:
    // the textures come with the decoded clips, and the view goes on at once.
    static inline std::function<void(const std::string& resource, std::function<void()> ready)> createAtlas;

    StarlingGameBackgroundView() = default;
    ~StarlingGameBackgroundView() override;

    void setParallax(std::shared_ptr<ISceneryParallax> parallax, double range = SceneryLayout::PARALLAX_RANGE);
    void init(std::shared_ptr<GameBackgroundDataProvider> data);
    void scaleBackground();
    void playStartAnimation(const std::string& animation);
    void skipStartAnimation(const std::string& animation);
    void shake();
    void pause() override;
    void unpause() override;
    void destroy() override;

    const std::shared_ptr<display::Sprite>& clip() const { return clip_; }
    // The scenery clip when the art was found; null for the plain stand-in picture.
    anim::MovieClip* movieClip() const { return dynamic_cast<anim::MovieClip*>(clip_.get()); }
    SceneryLayout::Point basePosition() const { return base_; }
    SceneryLayout::Point defaultPosition() const { return rest_; }
    bool shaking() const { return shaking_; }

private:
    void makeClip();
    void playTo(int frame);
    void enterIdle();
    void ready();
    void onParallaxChange();

    std::shared_ptr<GameBackgroundDataProvider> data_;
    std::shared_ptr<display::Sprite> clip_;
    std::shared_ptr<GAFMCUtils> startPlayer_;
    std::shared_ptr<ISceneryParallax> parallax_;
    double parallaxRange_ = SceneryLayout::PARALLAX_RANGE;
    std::function<void()> stopParallax_;
    SceneryLayout::Point base_, rest_;
    uint64_t sizeWatch_ = 0;
    bool shaking_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
