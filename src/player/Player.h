#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_management/game/core/boosters/Booster.h"
#include "game_management/levels/LevelId.h"
#include "player/IBuyable.h"
#include "player/PlayerProgress.h"
#include "runtime/Json.h"

namespace game {

// The person playing: coins, wild cards, boosters and progress as the server
// last reported them. Balances never change locally.
class Player {
public:
    Player();

    void updateProfile(const runtime::Json& profile);
    void updateWildCards(uint32_t count);
    void useWildCard();
    void useBooster(const std::string& id);
    BoosterPtr getBoosterById(const std::string& id) const;
    bool hasBooster(const std::string& id) const { return getBoosterById(id) != nullptr; }
    uint32_t getBoosterAmount(const std::string& id) const;
    bool enoughResources(const Price& price) const;

    uint32_t coinsCount() const { return coins_; }
    uint32_t wildCardsCount() const { return wildCards_; }
    uint32_t sessionIdx() const { return sessionIdx_; }
    const std::string& paymentType() const { return paymentType_; }
    const std::string& userId() const { return userId_; }
    PlayerProgress& progress() { return progress_; }
    PlayerProgress& expertProgress() { return expertProgress_; }
    PlayerProgress& getPlayerProgress(bool expert) { return expert ? expertProgress_ : progress_; }
    const LevelId& selectedLevelId() const { return selectedLevelId_; }
    void setSelectedLevelId(LevelId id) { selectedLevelId_ = id; }

    // Called after "coinsCount" changed (the plate and the in-round budget follow it).
    std::function<void(uint32_t newValue, uint32_t oldValue)> onCoinsCountUpdated;
    // Called with each "PlayerNotifications_" name this player posts.
    std::function<void(const std::string&)> onNotification;

private:
    void post(const std::string& name) {
        if (onNotification) onNotification(name);
    }
    std::string socialId_, userId_, paymentType_;
    uint32_t wildCards_ = 0, coins_ = 0, sessionIdx_ = 0;
    std::vector<BoosterPtr> boosters_;
    LevelId selectedLevelId_;
    PlayerProgress progress_{false}, expertProgress_{true};
};

struct PlayerNotifications {
    static constexpr const char* BOOSTERS_UPDATED = "PlayerNotifications_BOOSTERS_UPDATED";
    static constexpr const char* WILD_CARDS_UPDATED = "PlayerNotifications_WILD_CARDS_UPDATED";
    static constexpr const char* APP_FRIENDS_GOT = "PlayerNotifications_APP_FRIENDS_GOT";
    static constexpr const char* ALL_FRIENDS_GOT = "PlayerNotifications_ALL_FRIENDS_GOT";
    static constexpr const char* FRIENDS_PROGRESS_FETCHED = "PlayerNotifications_FRIENDS_PROGRESS_FETCHED";
    static constexpr const char* PROGRESS_UPDATE = "PlayerNotifications_PROGRESS_UPDATE";
    static constexpr const char* SOCIAL_DATA_UPDATE = "PlayerNotifications_SOCIAL_DATA_UPDATE";
};

}  // namespace game
