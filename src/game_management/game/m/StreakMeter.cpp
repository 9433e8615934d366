/*
 * Turns used cards into streak steps, check points, coin bonuses and a stack of waiting rewards.
 * Each used card, deck listing and taken bonus pushes one state onto the history, and an undo pops
 * one, so undo calls have to mirror those steps in reverse order.
 */
#include "game_management/game/m/StreakMeter.h"

#include <cmath>

#include "game_management/game/m/GameFieldModel.h"

namespace game {

StreakMeter::StreakMeter(uint32_t levelPrice, const GameFieldModel* field, runtime::IRandomSource& random,
                         std::function<bool()> secondLevelPassed)
    : levelPrice_(levelPrice), field_(field), random_(random), secondLevelPassed_(std::move(secondLevelPassed)) {}

StreakMeterData StreakMeter::getState() const {
    return {currentStep(), streak_, checkpoint_, uint32_t(waiting_.size()), multiplier_};
}

uint32_t StreakMeter::onCardUsed() {
    static const double shares[] = {0.05, 0.15, 0.30};
    // Saved before anything changes, so one undo takes back the whole card, even when the
    // multiplier made it count several steps.
    history_.push_back(getState());
    uint32_t bonus = 0;
    // Stepping one by one catches a check point passed midway: streak 4 with multiplier 3 ends at
    // 7 and still hits 5.
    for (uint32_t i = 0; i < multiplier_; ++i) {
        ++streak_;
        if (streak_ % CHECKPOINT_EVERY != 0) continue;
        const uint32_t c = streak_ / CHECKPOINT_EVERY;
        ++checkpoint_;
        // The bound also keeps the index inside the table. With a level price of 95 the first
        // check point gives 4.75, rounded to 5.
        if (c <= 3) bonus += static_cast<uint32_t>(std::floor(shares[c - 1] * levelPrice_ + 0.5));
        waiting_.push_back(c);
    }
    checkpoint_ = streak_ / CHECKPOINT_EVERY;
    if (streak_ > maxStreak_) maxStreak_ = streak_;
    return bonus;
}

void StreakMeter::onDeckListed() {
    history_.push_back(getState());
    streak_ = 0;
}

void StreakMeter::onUndo() {
    if (history_.empty()) return;
    const StreakMeterData saved = history_.back();
    history_.pop_back();
    streak_ = saved.streak;
    checkpoint_ = saved.checkpoint;
    // Undo only trims bonuses earned since the snapshot; one already taken does not come back.
    if (waiting_.size() > saved.bonuses) waiting_.resize(saved.bonuses);
}

GameBonusPtr StreakMeter::takeBonus() {
    if (waiting_.empty()) return nullptr;
    const uint32_t point = waiting_.back();
    waiting_.pop_back();
    static const std::vector<CardPtr> none;
    auto bonus = GameBonusStorage::calculateStreakBonus(point, field_ ? field_->cards() : none, random_,
                                                        secondLevelPassed_ ? secondLevelPassed_() : true);
    history_.push_back(getState());
    return bonus;
}

}  // namespace game
