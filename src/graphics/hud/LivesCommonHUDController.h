#pragma once

#include "core/notifications/AppNotifications.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/LivesCommonHUDView.h"

namespace game {

// The lives game's HUD: the lives plate with its count and the countdown to
// the next life, or the full text.
class LivesCommonHUDController : public CommonHUDController {
public:

    LivesCommonHUDController(Player& player, CommonHUDEnv env);
    ~LivesCommonHUDController() override;

    void setMoreLiveButtonVisible(bool value) override;
    LivesCommonHUDView& livesView() const;

private:
    void onCount();
    void countdownRun();

    BindingId countBinding_ = 0, infiniteBinding_ = 0;
    Countdown countdown_;
};

}  // namespace game
