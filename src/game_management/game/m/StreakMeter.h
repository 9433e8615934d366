#pragma once

#include <functional>
#include <vector>

#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/m/StreakMeterData.h"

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

    void setStreakMultiplier(uint32_t m) { multiplier_ = m == 0 ? 1 : m; }
    uint32_t currentStreak() const { return streak_; }
    uint32_t currentStep() const { return hasBonuses() ? CHECKPOINT_EVERY : streak_ % CHECKPOINT_EVERY; }
    uint32_t currentCheckpoint() const { return checkpoint_; }
    uint32_t maxStreak() const { return maxStreak_; }
    bool hasBonuses() const { return !waiting_.empty(); }

private:
    uint32_t levelPrice_;
    const GameFieldModel* field_;
    runtime::IRandomSource& random_;
    std::function<bool()> secondLevelPassed_;
    uint32_t streak_ = 0, checkpoint_ = 0, maxStreak_ = 0, multiplier_ = 1;
    std::vector<uint32_t> waiting_;
    std::vector<StreakMeterData> history_;
};

}  // namespace game
