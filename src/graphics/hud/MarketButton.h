#pragma once

#include <memory>

#include "screen/stage3d/GameButton.h"

namespace game {

class GAFMCUtils;

// The coins plate as the shop's button, with the coin on it that cycles while
// coins are counted in.
class MarketButton : public GameButton {
public:
    explicit MarketButton(std::shared_ptr<anim::MovieClip> target);
    ~MarketButton() override;

    // Starts the coin's cycle; a cycle already running goes on (one cycle at a
    // time), one that was finishing is cut and a fresh one starts at frame 1.
    void startUpdateAnimation();
    // The pass under way plays to its end, then the coin rests.
    void stopUpdateAnimation();
    bool isUpdateAnimationRunning() const { return updateAnimation_ != nullptr; }
    // The coin clip's position on the stage.
    display::Point getGlobalPosition() const override;
    void destroy() override;

    anim::MovieClip* coin() const { return coin_.get(); }

private:
    void cycle();
    void endRun();

    std::shared_ptr<anim::MovieClip> coin_;
    std::shared_ptr<GAFMCUtils> updateAnimation_;
    bool updateAnimationFinishing_ = false;
};

}  // namespace game
