#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/proxies/BackendBonusCoinsProxy.h"
#include "core/utils/CryptInt.h"
#include "dialogs/bonus_coins/DailyBonusCoinsDialog.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "graphics/hud/CommonHUDController.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"

namespace game {

class LayerManager;

// The coins game's two free bonuses: the daily bonus, offered once a day in a
// dialog of the start-up run, and the timed game bonus, claimed from the
// more-coins dialog once its wait is over. Each claim goes to the server's
// "bonus_coins" area; the coins arrive with the answer's profile. When the game
// bonus's wait ends, "MainLayerNotifications_GAME_BONUS_AVAILABLE" is posted
// with true; a claim posts it with false.
class BonusCoinsService : public IStartupDialogProvider, public IGameBonusTimer {
public:
    struct Env {
        runtime::Timers* timers = nullptr;
        const runtime::Clock* clock = nullptr;
        // Failed claims are shown on it; none: only logged.
        LayerManager* layers = nullptr;
        std::function<void(const std::string& sound)> playSound;
    };

    // `bonusCoins` is the login answer's object (or null).
    BonusCoinsService(const runtime::Json& bonusCoins, BackendBonusCoinsProxy& proxy, Env env);
    ~BonusCoinsService() override;
    BonusCoinsService(const BonusCoinsService&) = delete;
    BonusCoinsService& operator=(const BonusCoinsService&) = delete;

    // Takes a login answer's "bonusCoins" again; the wait it names replaces
    // any earlier one.
    void update(const runtime::Json& bonusCoins);
    // Asks the server for the game bonus's amount; the callback gets it.
    void fetchGameBonusSize(std::function<void(uint32_t amount)> callback);
    // Claims the game bonus; the callback gets the next bonus's amount.
    void claimGameBonus(std::function<void(uint32_t nextAmount)> callback);

    // The daily bonus dialog, built when none is held.
    std::shared_ptr<DailyBonusCoinsDialog> dailyBonusDialog();

    bool dailyBonusAvailable() const { return dailyAvailable_; }
    uint32_t dailyBonusAmount() const { return uint32_t(dailyAmount_.value()); }
    uint32_t gameBonusAmount() const { return uint32_t(gameAmount_.value()); }
    bool gameBonusAvailable() const override { return gameAvailable_; }
    int64_t gameBonusTimeLeft() const override;

    bool isNeedToShowStartupDialog() override { return dailyBonusAvailable(); }
    std::shared_ptr<IDialog> createStartupDialog() override { return dailyBonusDialog(); }
    bool force() const override { return false; }

private:
    void scheduleGameBonus(int64_t waitMs);
    void onGameBonusDue();
    void claimDaily();
    void showError(const std::string& prefix, const runtime::Json& error);
    int64_t now() const;

    BackendBonusCoinsProxy& proxy_;
    Env env_;
    bool dailyAvailable_ = false;
    CryptInt dailyAmount_;
    bool gameAvailable_ = false;
    CryptInt gameAmount_;
    int64_t gameTime_ = 0;
    std::optional<runtime::TimerId> task_;
    std::shared_ptr<DailyBonusCoinsDialog> dailyDialog_;
    std::function<void(uint32_t)> fetchCallback_, claimCallback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
