#pragma once

#include "dialogs/sale/SaleTimer.h"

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

}  // namespace game
