#include "dialogs/market/MoreCoinsDialogController.h"

#include <algorithm>

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/time/TimeUtils.h"
#include "dialogs/market/MarketController.h"
#include "dialogs/utils/DialogServices.h"

namespace game {

MoreCoinsDialogController::MoreCoinsDialogController(IGameBonusSource& bonus, runtime::Timers* timers, bool askAvailable,
                                                     uint32_t bigGiftAmount)
    : bonus_(bonus), timers_(timers), askAvailable_(askAvailable), bigGiftAmount_(bigGiftAmount) {}

MoreCoinsDialogController::~MoreCoinsDialogController() {
    *alive_ = false;
    stopRefresh();
    NotificationCenter::removeObserverForAllNotifications(this);
}

NotificationHandler MoreCoinsDialogController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<MoreCoinsDialogController> handlers{
        {"onGameBonusAvailable", MainLayerNotifications::GAME_BONUS_AVAILABLE, &MoreCoinsDialogController::onGameBonusAvailable}};
    return handlers.bind(*this, method);
}

std::shared_ptr<MoreCoinsDialog> MoreCoinsDialogController::dialog() {
    if (dialog_) return dialog_;
    std::weak_ptr<bool> alive = alive_;
    dialog_ = std::make_shared<MoreCoinsDialog>(
        [this, alive] {
            if (alive.lock()) claim();
        },
        [] { NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED, std::string(MarketController::FROM_BUY_LEVEL)); },
        [] { NotificationCenter::post(MainLayerNotifications::ASK_FRIENDS_CLICKED); }, askAvailable_, bigGiftAmount_);
    std::weak_ptr<MoreCoinsDialog> made = dialog_;
    dialog_->addHiddenHandler(makeHiddenHandler([this, alive, made](IDialog&) {
        if (!alive.lock() || dialog_ != made.lock()) return;
        stopRefresh();
        NotificationCenter::removeObserverForAllNotifications(this);
        dialog_.reset();
    }));
    bonus_.fetchGameBonusSize([this, alive, made](uint32_t amount) {
        auto shown = made.lock();
        if (!alive.lock() || !shown || shown != dialog_) return;
        shown->setGameBonusAmount(amount);
        const bool available = bonus_.gameBonusAvailable();
        shown->setClaimGameBonusAvailable(available);
        NotificationCenter::addObserver(MainLayerNotifications::GAME_BONUS_AVAILABLE, *this, "onGameBonusAvailable");
        if (available) shown->setGameBonusTime("0");
        else startRefresh();
    });
    return dialog_;
}

void MoreCoinsDialogController::onGameBonusAvailable(const bool& available) {
    if (!dialog_) return;
    dialog_->setClaimGameBonusAvailable(available);
    if (available) {
        stopRefresh();
        dialog_->setGameBonusTime("0");
    } else {
        startRefresh();
    }
}

void MoreCoinsDialogController::refresh() {
    if (!dialog_) return stopRefresh();
    const int64_t left = std::max<int64_t>(0, bonus_.gameBonusTimeLeft());
    dialog_->setGameBonusTime(TimeUtils::getShortStringFromSeconds(uint32_t(left / 1000)));
}

void MoreCoinsDialogController::startRefresh() {
    refresh();
    if (timers_ && !refresh_) {
        std::weak_ptr<bool> alive = alive_;
        refresh_ = timers_->setInterval(
            [this, alive] {
                if (alive.lock()) refresh();
            },
            REFRESH_MS);
    }
}

void MoreCoinsDialogController::stopRefresh() {
    if (refresh_ && timers_) timers_->clear(refresh_);
    refresh_ = 0;
}

void MoreCoinsDialogController::claim() {
    if (!bonus_.gameBonusAvailable()) return;
    if (auto& sound = DialogServices::playSound()) sound("free_coins_received_mp3");
    std::weak_ptr<bool> alive = alive_;
    bonus_.claimGameBonus([this, alive](uint32_t next) {
        if (!alive.lock() || !dialog_) return;
        dialog_->showGameBonusAnimation();
        dialog_->setGameBonusAmount(next);
    });
}

}  // namespace game
