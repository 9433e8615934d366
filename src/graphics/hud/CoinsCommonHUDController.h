#pragma once

#include "core/notifications/AppNotifications.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/CoinsCommonHUDView.h"

namespace game {

// The coins game's HUD: the free-coins buttons with the countdown to the game bonus.
class CoinsCommonHUDController : public CommonHUDController {
public:

    CoinsCommonHUDController(Player& player, CommonHUDEnv env);
    ~CoinsCommonHUDController() override;

    void moveViewOn(const CommonHUDHost& host) override;
    using CommonHUDController::moveViewOn;
    void onGameBonusAvailable(bool value);
    CoinsCommonHUDView& coinsView() const;
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void countdownRun();
    Countdown countdown_;
};

}  // namespace game
