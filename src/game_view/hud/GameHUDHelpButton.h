#pragma once

#include <memory>

#include "screen/stage3d/GameButton.h"

namespace game {

class GAFMCUtils;

// The help button of the tutorial levels: its label reads the help text, and
// the first time it is shown its content plays its appear animation once.
class GameHUDHelpButton : public GameButton {
public:
    explicit GameHUDHelpButton(std::shared_ptr<anim::MovieClip> target);
    ~GameHUDHelpButton() override;
    void setVisible(bool value) override;
    bool appearAnimationPlayed() const { return isAppearAnimationPlayed_; }
    void destroy() override;

private:
    bool isAppearAnimationPlayed_ = false;
    std::shared_ptr<GAFMCUtils> appear_;
};

// The sale countdown of the level HUD: hidden until a running sale shows it;
// its appear plays the clip once.
class SaleTimer : public IDestroyable {
public:
    explicit SaleTimer(std::shared_ptr<anim::MovieClip> clip);
    ~SaleTimer() override;
    void playAppear();
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }
    void destroy() override;

private:
    std::shared_ptr<anim::MovieClip> clip_;
    std::shared_ptr<GAFMCUtils> player_;
};

}  // namespace game
