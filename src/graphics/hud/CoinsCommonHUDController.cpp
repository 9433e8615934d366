/*
 * Adds the game bonus to the common HUD controller. A bonus notification, or the service's state
 * at the start, goes through onGameBonusAvailable, which stops or starts the countdown and then
 * switches the view. While the countdown runs, it keeps rewriting the time text from the bonus
 * service.
 */
#include "graphics/hud/CoinsCommonHUDController.h"

#include "core/notifications/NotificationCenter.h"
#include "core/time/TimeUtils.h"

namespace game {

CoinsCommonHUDController::CoinsCommonHUDController(Player& player, CommonHUDEnv env)
    : CommonHUDController(player, env, [](CommonHUDView::Callbacks callbacks, CommonHUDView::Options options) {
          return std::make_shared<CoinsCommonHUDView>(std::move(callbacks), options);
      }) {
    NotificationCenter::addObserver(MainLayerNotifications::GAME_BONUS_AVAILABLE, *this, "onGameBonusAvailable");
    if (env_.bonusCoins) onGameBonusAvailable(env_.bonusCoins->gameBonusAvailable());
}

// The countdown's tasks capture this object, so they are cancelled before the base destructor
// destroys the view.
CoinsCommonHUDController::~CoinsCommonHUDController() { cancelCountdown(countdown_); }

// The cast holds because this class's constructor hands the base a factory that makes a
// CoinsCommonHUDView.
CoinsCommonHUDView& CoinsCommonHUDController::coinsView() const { return static_cast<CoinsCommonHUDView&>(*view_); }

NotificationHandler CoinsCommonHUDController::notificationHandler(std::string_view method) {
    if (method == "onGameBonusAvailable")
        return [this](const std::any& data) {
            onGameBonusAvailable(notificationPayload(MainLayerNotifications::GAME_BONUS_AVAILABLE, data));
        };
    return CommonHUDController::notificationHandler(method);
}

void CoinsCommonHUDController::moveViewOn(const CommonHUDHost& host) {
    CommonHUDController::moveViewOn(host);
    // Without a predicate no host hides the buttons.
    const bool hidden = env_.hidesFreeCoins && env_.hidesFreeCoins(host);
    coinsView().setExtraCoinsButtonVisibility(!hidden);
}

void CoinsCommonHUDController::onGameBonusAvailable(bool value) {
    if (value) cancelCountdown(countdown_);
    else startCountdown(countdown_, [this] { countdownRun(); });
    coinsView().onGameBonusAvailable(value);
}

void CoinsCommonHUDController::countdownRun() {
    if (!env_.bonusCoins) return;
    // Whole seconds, rounded down: 65999 ms shows as 65. A time already past is held at 0, since a
    // negative number would turn into a huge one in the unsigned cast.
    const int64_t seconds = env_.bonusCoins->gameBonusTimeLeft() / 1000;
    coinsView().setGameBonusTime(TimeUtils::getShortStringFromSeconds(static_cast<uint32_t>(std::max<int64_t>(0, seconds))));
}

}  // namespace game
