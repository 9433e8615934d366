#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/notifications/NotificationObserver.h"
#include "dialogs/market/MoreCoinsDialog.h"
#include "runtime/Timers.h"

namespace game {

// What the more-coins prompt reads of the timed game bonus (the bonus-coins service).
class IGameBonusSource {
public:
    virtual ~IGameBonusSource() = default;
    virtual void fetchGameBonusSize(std::function<void(uint32_t amount)> callback) = 0;
    virtual void claimGameBonus(std::function<void(uint32_t nextAmount)> callback) = 0;
    virtual bool gameBonusAvailable() const = 0;
    virtual int64_t gameBonusTimeLeft() const = 0;
};

// Builds and feeds the one more-coins prompt of a coins game: the size of the
// timed game bonus, whether it can be claimed, and its waiting time refreshed
// every 200 ms while the prompt exists.
class MoreCoinsDialogController : public NotificationObserver {
public:
    static constexpr int64_t REFRESH_MS = 200;
    MoreCoinsDialogController(IGameBonusSource& bonus, runtime::Timers* timers, bool askAvailable, uint32_t bigGiftAmount);
    ~MoreCoinsDialogController() override;

    // The prompt, made on first request.
    std::shared_ptr<MoreCoinsDialog> dialog();
    const std::shared_ptr<MoreCoinsDialog>& current() const { return dialog_; }

    void onGameBonusAvailable(const bool& available);
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void refresh();
    void startRefresh();
    void stopRefresh();
    void claim();

    IGameBonusSource& bonus_;
    runtime::Timers* timers_;
    bool askAvailable_;
    uint32_t bigGiftAmount_;
    std::shared_ptr<MoreCoinsDialog> dialog_;
    runtime::TimerId refresh_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
