#pragma once

#include <functional>
#include <vector>

#include "core/utils/CryptInt.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/model/StreakMeterData.h"

namespace game {

class GameFieldModel;

// Counts the field cards used in a row without listing the deck. Every fifth is a
// check point: the first three add a share of the level price, and every check
// point leaves a bonus that can be taken later.
class StreakMeter {
public:
    static constexpr uint32_t CHECKPOINT_EVERY = 5;
    StreakMeter(uint32_t levelPrice, const GameFieldModel* field, runtime::IRandomSource& random,
                std::function<bool()> secondLevelPassed = nullptr);

    uint32_t onCardUsed();
    void onDeckListed();
    void onUndo();
    GameBonusPtr takeBonus();
    StreakMeterData getState() const;

    void setStreakMultiplier(uint32_t m) { multiplier_.setValue(m == 0 ? 1u : m); }
    uint32_t currentStreak() const { return u(streak_); }
    uint32_t currentStep() const { return hasBonuses() ? CHECKPOINT_EVERY : u(streak_) % CHECKPOINT_EVERY; }
    uint32_t currentCheckpoint() const { return u(checkpoint_); }
    uint32_t maxStreak() const { return u(maxStreak_); }
    bool hasBonuses() const { return !waiting_.empty(); }

private:
    static uint32_t u(const CryptInt& v) { return v.value() < 0 ? 0 : uint32_t(v.value()); }
    CryptInt levelPrice_;
    const GameFieldModel* field_;
    runtime::IRandomSource& random_;
    std::function<bool()> secondLevelPassed_;
    CryptInt streak_, checkpoint_, maxStreak_, multiplier_{1};
    std::vector<uint32_t> waiting_;
    std::vector<StreakMeterData> history_;
};

}  // namespace game
