#pragma once

#include <functional>
#include <memory>

#include "backend/BackendServer.h"
#include "dialogs/ads/PLKAdsManager.h"
#include "dialogs/ads/WinGameBonusCoinsController.h"
#include "dialogs/bonus_coins/BonusCoinsService.h"
#include "dialogs/free_pack/FreePackController.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "graphics/hud/CommonHUDController.h"

namespace game {

class AudioEngine;
class INetworkManager;
class LayerManager;

// The hub's part for the coins a player earns without paying: the coins
// game's bonus-coins service, made anew at each login, and the start-up
// sources and countdown that read whichever service the last login made; the
// game's ads manager on the dummy controller (no ads service is built for the
// desktop and web builds) and the victory's video offer.
class AppFreeCoins : public IGameBonusTimer {
public:
    struct Env {
        runtime::Timers* timers = nullptr;
        const runtime::Clock* clock = nullptr;
        LayerManager* layers = nullptr;
        AudioEngine* audio = nullptr;
        INetworkManager* network = nullptr;
        bool coinsGame = false;
        std::string storeAppId;
        std::function<uint32_t()> currentLevelOrdinal;
        std::function<bool()> learningPassed;
        // The server facade of the moment (it is replaced on a reload).
        std::function<BackendServer*()> backend;
        runtime::IRandomSource* random = nullptr;
    };
    explicit AppFreeCoins(Env env);
    ~AppFreeCoins() override;

    // A login answer: in the coins game a new bonus-coins service on its "bonusCoins".
    void onConnectedToBackend(const runtime::Json& data, BackendServer& backend);
    // The server's facade is about to be replaced: nothing may keep its proxies.
    void forgetBackend();

    // Each login: the ads day's counters from the client values, the free pack's untaken prize.
    void onBackendLogin();

    PLKAdsManager& ads() const { return *ads_; }
    WinGameBonusCoinsController& winGameAdsController() const { return *winBonus_; }
    // Its start-up source is itself (an untaken prize).
    const std::shared_ptr<FreePackController>& freePackController() const { return freePack_; }

    // Null in the lives game and before the first login.
    BonusCoinsService* bonusCoinsService() const { return bonusCoins_.get(); }
    // The start-up run's daily-bonus source (nothing to show without a service).
    const std::shared_ptr<IStartupDialogProvider>& dailyBonusSource() const { return dailySource_; }

    bool gameBonusAvailable() const override { return bonusCoins_ && bonusCoins_->gameBonusAvailable(); }
    int64_t gameBonusTimeLeft() const override { return bonusCoins_ ? bonusCoins_->gameBonusTimeLeft() : 0; }

private:
    Env env_;
    std::unique_ptr<PLKAdsManager> ads_;
    std::unique_ptr<WinGameBonusCoinsController> winBonus_;
    std::shared_ptr<FreePackController> freePack_;
    std::unique_ptr<BonusCoinsService> bonusCoins_;
    std::shared_ptr<IStartupDialogProvider> dailySource_;
};

}  // namespace game
