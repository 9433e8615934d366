#pragma once

#include "core/notifications/AppNotifications.h"
#include <string>

#include "graphics/hud/CommonHUDView.h"

namespace game {

// The HUD of a coins game: the base view with the free-coins buttons (the
// animated one while the game bonus can be claimed, else the idle one with
// the countdown to it).
class CoinsCommonHUDView : public CommonHUDView {
public:

    CoinsCommonHUDView(Callbacks callbacks, Options options);

    void onGameBonusAvailable(bool value);
    void setGameBonusTime(const std::string& text);
    // Whether the free-coins buttons may show at all on the present host.
    void setExtraCoinsButtonVisibility(bool value);
    bool extraCoinsButtonVisibility() const { return gameBonusButtonVisible_; }
    void destroy() override;

    GameButton* extraCoinsButton() const { return btnExtraCoins_.get(); }
    GameButton* extraCoinsIdleButton() const { return btnExtraCoinsIdle_.get(); }

private:
    bool gameBonusAvailable_ = false;
    bool gameBonusButtonVisible_ = true;
    std::shared_ptr<GameButton> btnExtraCoins_, btnExtraCoinsIdle_;  // free-coins buttons (faces by locale)
};

}  // namespace game
