#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "configuration/AdsConfig.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/ads/PLKAdsManager.h"
#include "game_management/module/outside/WinBonusCoinsClick.h"

namespace game {

class INetworkManager;

// The victory's offer of more coins for a rewarded video: whether it is made,
// the video (on "GameFacadeNotifications_GAME_WON_BONUS_COINS_CLICK") and its
// answer to the victory sequence: (true, bonus) once the video has paid,
// (false, 0) when it closed without paying or failed. Each press is one
// request: only its own events answer it, and it is answered once.
class WinGameBonusCoinsController : public NotificationObserver {
public:
    static constexpr const char* META = "win_bonus_coins";

    WinGameBonusCoinsController(PLKAdsManager& ads, std::function<WinGameBonusCoinsMultiplier()> settings,
                                const INetworkManager* network);
    ~WinGameBonusCoinsController() override;

    // Offered only when the settings multiply by more than 1, the video is
    // available, the network is up and 0 < reward < the settings' limit.
    bool isAvailable(int32_t totalCoinsReward) const;
    // The settings' multiplier, 0 while no offer can be made.
    double multiplier() const;
    void showAds(const GameWonBonusCoinsClick& data);

protected:
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void answer(bool shown);
    void stopListening();

    PLKAdsManager& ads_;
    std::function<WinGameBonusCoinsMultiplier()> settings_;
    const INetworkManager* network_;
    std::function<void(bool, int32_t)> callback_;
    GameFinishInfo gameFinish_;
    uint64_t request_ = 0;
    std::vector<runtime::ListenerId> listeners_;
};

}  // namespace game
