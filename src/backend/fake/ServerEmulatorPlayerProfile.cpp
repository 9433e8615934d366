/*
 * Keeps the player's coins, lives, boosters and progress in memory and renders them as JSON for
 * replies. Spending does not check the balance, so callers compare coins() with the price first.
 */
#include "backend/fake/ServerEmulatorPlayerProfile.h"

#include <algorithm>

#include "core/utils/Random.h"

namespace game {

ServerEmulatorPlayerProfile::ServerEmulatorPlayerProfile(bool coinsGame)
    : coinsGame_(coinsGame), coins_(coinsGame ? 250000 : 50) {
    // Progress is keyed by island and then level, both as text, giving 187 entries with random
    // scores and stars.
    for (int island = 1; island <= 11; ++island)
        for (int level = 1; level <= 17; ++level)
            progress_[std::to_string(island)][std::to_string(level)] = {{"score", 100 + int(Random::nextInt(5))},
                                                                        {"stars", 1 + int(Random::nextInt(3))}};
}

// Removes one copy, so a booster held twice stays once; an unknown id changes nothing.
void ServerEmulatorPlayerProfile::removeBooster(const std::string& id) {
    auto it = std::find(boosters_.begin(), boosters_.end(), id);
    if (it != boosters_.end()) boosters_.erase(it);
}

void ServerEmulatorPlayerProfile::spendLife() {
    if (lives_ > 0 && infiniteLivesTime_ == 0) --lives_;
}

void ServerEmulatorPlayerProfile::claimFreeLive() {
    if (lives_ < MAX_LIVES) ++lives_;
}

void ServerEmulatorPlayerProfile::refillLives() {
    lives_ = MAX_LIVES;
    refillFree_ = false;
}

runtime::Json ServerEmulatorPlayerProfile::lives() const {
    runtime::Json record{{"count", lives_}, {"refillFree", refillFree_}, {"infiniteTimeLeft", 60000}};
    // The time to the next life is left out at five lives.
    if (lives_ < MAX_LIVES) record["nextTime"] = 1800000;
    return record;
}

runtime::Json ServerEmulatorPlayerProfile::toObject() const {
    runtime::Json out{{"coins", coins_}, {"boosters", boosters_}};
    if (!coinsGame_) out["lives"] = lives();
    return out;
}

}  // namespace game
