/*
 * Links the facade and the round in both directions: calls from outside become bus events, and
 * results return through stored callbacks. prepareGame sends the deal and restricts the HUD,
 * startAnimation and startGame send the following steps, and onTotemGameFinish adjusts the HUD
 * again and reports the reward. inject() supplies the bus, so it belongs before the first of these
 * calls.
 */
#include "game_management/module/totem/TotemGameExternalWorldService.h"

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/outside/IGameHUDView.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemModuleServices.h"

namespace game::totem {

void TotemGameExternalWorldService::inject(mvc::Injector& injector) {
    injector_ = &injector;
    if (auto bus = injector.tryGetInstance<IRoundBus>()) setBus(bus.get());
}

void TotemGameExternalWorldService::prepareGame(std::shared_ptr<TotemGameData> data, std::function<void()> callback) {
    // The stored callback doubles as the mark that the round was prepared. An empty one is
    // therefore replaced by a function that does nothing, or a second call would get through.
    if (prepareCallback_) return;
    prepareCallback_ = callback ? std::move(callback) : [] {};
    TotemGameReceivedEvent event(TotemGameReceivedEvent::GAME_RECEIVED, std::move(data));
    // The callback is already stored here, so a gamePrepared() arriving during the dispatch finds
    // it.
    dispatch(event);
    if (!commonHUD_) return;
    std::shared_ptr<IGameHUDView> hudView =
        injector_ ? injector_->tryGetInstance<IGameHUDView>(HUD_VIEW) : nullptr;
    // Without a mapped HUD view only the move is skipped; the controls below are still switched
    // off.
    if (hudView) commonHUD_->moveViewOn(hudView.get());
    commonHUD_->exitAvailability(false);
    commonHUD_->setMoreLiveButtonVisible(false);
    commonHUD_->openMarketAvailability(false);
    commonHUD_->menuAvailability(false);
}

// The callback is left in place after the call, since prepareGame relies on it to refuse a second
// round.
void TotemGameExternalWorldService::gamePrepared() {
    if (prepareCallback_) prepareCallback_();
}

void TotemGameExternalWorldService::startAnimation(std::function<void()> callback) {
    startAnimationCallback_ = std::move(callback);
    ExternalEvent event(TotemExternalEvent::START_ANIMATION);
    dispatch(event);
}

void TotemGameExternalWorldService::onStartAnimationFinished() {
    if (startAnimationCallback_) startAnimationCallback_();
}

void TotemGameExternalWorldService::startGame() {
    TotemExternalEvent event(TotemExternalEvent::START_GAME);
    dispatch(event);
}

void TotemGameExternalWorldService::openHelp() { NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, true); }

void TotemGameExternalWorldService::onTotemGameFinish(const std::optional<RewardData>& wonReward) {
    if (commonHUD_) {
        commonHUD_->exitAvailability(false);
        commonHUD_->setMoreLiveButtonVisible(true);
        commonHUD_->openMarketAvailability(true);
        commonHUD_->menuAvailability(true);
    }
    // A copy: the callback may destroy this service.
    EndCallback onEnd = onEnd_;
    if (onEnd) onEnd(wonReward);
}

void TotemGameExternalWorldService::destroyModel() {
    ExternalEvent event(ExternalEvent::DESTROY);
    dispatch(event);
}

// The HUD pointer is not owned here, so it is dropped with the callbacks: a late
// onTotemGameFinish() then touches neither the HUD nor the facade.
void TotemGameExternalWorldService::destroy() {
    onEnd_ = nullptr;
    prepareCallback_ = nullptr;
    startAnimationCallback_ = nullptr;
    commonHUD_ = nullptr;
    setBus(nullptr);
}

}  // namespace game::totem
