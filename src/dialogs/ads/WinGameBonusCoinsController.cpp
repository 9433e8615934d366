/*
 * Offers extra coins for a rewarded video and answers the click's callback at most once. A
 * notification starts showAds, which listens to the ad events and starts a video; the event that
 * ends the request leads to answer, which clears the pending callback and the listeners before it
 * calls back. The ads manager is held by reference and must outlive this controller.
 */
#include "dialogs/ads/WinGameBonusCoinsController.h"

#include "core/network/INetworkManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"

namespace game {

WinGameBonusCoinsController::WinGameBonusCoinsController(PLKAdsManager& ads,
                                                         std::function<WinGameBonusCoinsMultiplier()> settings,
                                                         const INetworkManager* network)
    : ads_(ads), settings_(std::move(settings)), network_(network) {
    NotificationCenter::addObserver(GameFacadeNotifications::GAME_WON_BONUS_COINS_CLICK, *this, "showAds");
}

WinGameBonusCoinsController::~WinGameBonusCoinsController() {
    // A request still pending here is dropped: its callback is not called.
    stopListening();
    NotificationCenter::removeObserverForAllNotifications(this);
}

NotificationHandler WinGameBonusCoinsController::notificationHandler(std::string_view method) {
    // Must match the name given to addObserver in the constructor; any other name gets an empty
    // handler.
    if (method == "showAds")
        return [this](const std::any& data) {
            showAds(notificationPayload(GameFacadeNotifications::GAME_WON_BONUS_COINS_CLICK, data));
        };
    return {};
}

bool WinGameBonusCoinsController::isAvailable(int32_t totalCoinsReward) const {
    const WinGameBonusCoinsMultiplier s = settings_ ? settings_() : WinGameBonusCoinsMultiplier();
    if (!s.offersBonus() || s.getBonus(totalCoinsReward) <= 0) return false;
    // The limit is exclusive: with a limit of 500, a reward of 499 can qualify and 500 cannot.
    if (!(totalCoinsReward > 0 && totalCoinsReward < s.limit)) return false;
    if (network_ && !network_->isAvailable()) return false;
    return ads_.isAvailable(AdsManager::TYPE_REWARDED_VIDEO);
}

double WinGameBonusCoinsController::multiplier() const {
    const WinGameBonusCoinsMultiplier s = settings_ ? settings_() : WinGameBonusCoinsMultiplier();
    return s.offersBonus() ? s.multiplier : 0;
}

void WinGameBonusCoinsController::showAds(const GameWonBonusCoinsClick& data) {
    // A press while an earlier video runs answers the earlier one as not shown.
    if (callback_) answer(false);
    callback_ = data.callback;
    gameFinish_ = data.gameFinish;
    auto on = [this](const runtime::EventKey<AdEvent>& key, bool ends, bool paid) {
        listeners_.push_back(ads_.addEventListener(key.name(), [this, key, ends, paid](runtime::Event& e) {
            // Events of other requests, such as an ad started from the console, carry another
            // number and are passed over.
            if (e.payload(key).request != request_ || !callback_) return;
            if (ends) answer(paid);
        }));
    };
    on(AdsEvents::SUCCESS, true, true);
    // A video that closes, fails or is missing ends the request unpaid.
    on(AdsEvents::HIDDEN, true, false);
    on(AdsEvents::ERROR, true, false);
    on(AdsEvents::UNAVAILABLE, true, false);
    // Known before the show, so that an event the show itself sends is matched.
    request_ = ads_.nextRequestNumber();
    // 0 means there is no provider and no event will follow, so the answer is given now.
    if (ads_.show(AdsManager::TYPE_REWARDED_VIDEO, META) == 0) answer(false);
}

void WinGameBonusCoinsController::answer(bool shown) {
    // Moved out and cleared first, because the callback may lead to another showAds, whose state
    // must not be wiped.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    stopListening();
    // The settings are read again, so the bonus follows those in force now. A bonus of 0 is
    // reported as not shown even after a full video.
    const WinGameBonusCoinsMultiplier s = settings_ ? settings_() : WinGameBonusCoinsMultiplier();
    const int32_t bonus = shown ? s.getBonus(gameFinish_.getTotalCoinsReward()) : 0;
    if (callback) callback(shown && bonus > 0, bonus);
}

void WinGameBonusCoinsController::stopListening() {
    for (auto id : listeners_) ads_.removeEventListener(id);
    listeners_.clear();
}

}  // namespace game
