#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/mobile/emulator/data/ServerEmulatorProfileLivesData.h"
#include "backend/mobile/save/BackendArrayProperty.h"

namespace game {

class ServerEmulatorData;

// The emulator's copy of the player's server profile. Coins never go below 0
// here: a charge larger than the balance takes it to 0 (callers check the
// balance before they charge).
class ServerEmulatorProfileData {
public:
    ServerEmulatorProfileData(ISaveManager& save, ServerEmulatorData& data);

    // The profile form every emulator answer carries.
    runtime::Json toObject();
    // The change diff since the last one; stores the current form as the last saved profile.
    runtime::Json getChanges();
    runtime::Json spendLife();
    void parse(const runtime::Json& data);
    void addBooster(const std::string& id);
    void removeBooster(const std::string& id);
    void addLives(uint32_t value) { lives_.addLives(value); }
    void setEnabledAddCardsFree(bool value) { addCardsFree_.setValue(value); }
    void addCoins(int64_t value);
    void resetCoins();
    void addWildCards(int64_t value);
    void clear();

    uint32_t lives() const { return lives_.count(); }
    std::optional<std::string> userId() const;
    int64_t coins() const;
    uint32_t wildCards() const;
    bool isAddCardsFree() const;
    std::optional<std::string> serverName() const;
    ServerEmulatorProfileLivesData& livesData() { return lives_; }

    static constexpr int64_t MAX_COINS = 2147483647;

private:
    BackendProperty addCardsFree_, coins_, wildCards_;
    BackendArrayProperty boosters_;
    BackendProperty userId_, lastSavedProfile_, serverName_;
    ServerEmulatorProfileLivesData lives_;
};

}  // namespace game
