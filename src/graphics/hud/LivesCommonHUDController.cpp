/*
 * Drives the lives plate from the player's lives. Changes of the count or of the infinite time
 * lead to `onCount`, which writes the count and restarts the countdown, and `countdownRun` then
 * refreshes the time left. Both show the full text when the lives are at maximum and not infinite.
 */
#include "graphics/hud/LivesCommonHUDController.h"

#include "core/notifications/NotificationCenter.h"
#include "player/LivesController.h"
#include "player/Player.h"

namespace game {

LivesCommonHUDController::LivesCommonHUDController(Player& player, CommonHUDEnv env)
    : CommonHUDController(player, env, [env](CommonHUDView::Callbacks callbacks, CommonHUDView::Options options) {
          return std::make_shared<LivesCommonHUDView>(std::move(callbacks), options, env.maxLives);
      }) {
    livesView().setOnMoreLivesClicked([] { NotificationCenter::post(MainLayerNotifications::MORE_LIVES_CLICKED); });
    LivesController& lives = player_.lives();
    auto onChange = [this](const runtime::Json&, const runtime::Json&, const std::string&, const BindingDescription&) {
        onCount();
    };
    countBinding_ = Binding::bindToFunction(lives, "count", onChange, true);
    infiniteBinding_ = Binding::bindToFunction(lives, "infiniteTimeLeft", onChange, true);
}

LivesCommonHUDController::~LivesCommonHUDController() {
    // The countdown and both bindings call back into this object, so they are ended before it
    // goes.
    cancelCountdown(countdown_);
    Binding::unbind(countBinding_);
    Binding::unbind(infiniteBinding_);
}

// The unchecked cast relies on the factory given to the base constructor, which makes a
// `LivesCommonHUDView`.
LivesCommonHUDView& LivesCommonHUDController::livesView() const { return static_cast<LivesCommonHUDView&>(*view_); }

void LivesCommonHUDController::setMoreLiveButtonVisible(bool value) { livesView().setMoreLiveButtonVisible(value); }

void LivesCommonHUDController::onCount() {
    const LivesController& lives = player_.lives();
    // A negative count becomes 0 here; cast directly, -1 would show as 4294967295.
    livesView().setLives(static_cast<uint32_t>(std::max(0, lives.count())));
    cancelCountdown(countdown_);
    if (lives.isMaximum() && !lives.isInfiniteLives()) {
        livesView().setLivesTimer(-1);
        return;
    }
    startCountdown(countdown_, [this] { countdownRun(); });
}

void LivesCommonHUDController::countdownRun() {
    LivesController& lives = player_.lives();
    if (lives.isMaximum() && !lives.isInfiniteLives()) {
        livesView().setLivesTimer(-1);
        return;
    }
    const int64_t left = lives.nextLifeTimeLeft();
    if (left < 0) {
        // 0 keeps a time on show; a negative value would switch to the full text.
        livesView().setLivesTimer(0);
        // The due life is claimed from the server; infinite lives that ran out claim nothing.
        if (!lives.fullLives()) lives.recalcTime();
        return;
    }
    // Milliseconds to whole seconds, rounded down: 61999 gives 61.
    livesView().setLivesTimer(left / 1000);
}

}  // namespace game
