/*
 * Counts the run of used cards, pays a share of the level price at early check points and stores a
 * bonus for later at each one. Each card, deck listing and taken bonus adds one snapshot to
 * history_, which onUndo() takes off again.
 */
#include "game_management/game/model/StreakMeter.h"

#include <cmath>

#include "game_management/game/model/GameFieldModel.h"

namespace game {

StreakMeter::StreakMeter(uint32_t levelPrice, const GameFieldModel* field, runtime::IRandomSource& random,
                         std::function<bool()> secondLevelPassed)
    : levelPrice_(levelPrice), field_(field), random_(random), secondLevelPassed_(std::move(secondLevelPassed)) {}

StreakMeterData StreakMeter::getState() const {
    return {currentStep(), u(streak_), u(checkpoint_), uint32_t(waiting_.size()), u(multiplier_)};
}

uint32_t StreakMeter::onCardUsed() {
    static const double shares[] = {0.05, 0.15, 0.30};
    history_.push_back(getState());
    uint32_t bonus = 0;
    // The multiplier counts one card several times, in single steps so that no check point is
    // skipped. At streak 4 with multiplier 2 and price 1000, the step to 5 adds 50 and the streak
    // ends at 6.
    for (uint32_t i = 0; i < u(multiplier_); ++i) {
        streak_.inc();
        if (u(streak_) % CHECKPOINT_EVERY != 0) continue;
        const uint32_t c = u(streak_) / CHECKPOINT_EVERY;
        checkpoint_.inc();
        if (c <= 3) bonus += static_cast<uint32_t>(std::floor(shares[c - 1] * u(levelPrice_) + 0.5));
        waiting_.push_back(c);
    }
    // A listing leaves checkpoint_ alone; the next card brings it in line with the new run.
    checkpoint_.setValue(u(streak_) / CHECKPOINT_EVERY);
    if (u(streak_) > u(maxStreak_)) maxStreak_.setValue(u(streak_));
    return bonus;
}

void StreakMeter::onDeckListed() {
    history_.push_back(getState());
    streak_.setValue(0);
}

void StreakMeter::onUndo() {
    if (history_.empty()) return;
    const StreakMeterData saved = history_.back();
    history_.pop_back();
    streak_.setValue(saved.streak);
    checkpoint_.setValue(saved.checkpoint);
    // Drops the newest bonuses, those earned by the undone card. A bonus already taken is not put
    // back.
    if (waiting_.size() > saved.bonuses) waiting_.resize(saved.bonuses);
}

GameBonusPtr StreakMeter::takeBonus() {
    if (waiting_.empty()) return nullptr;
    // The latest check point is served first.
    const uint32_t point = waiting_.back();
    waiting_.pop_back();
    static const std::vector<CardPtr> none;
    auto bonus = GameBonusStorage::calculateStreakBonus(point, field_ ? field_->cards() : none, random_,
                                                        secondLevelPassed_ ? secondLevelPassed_() : true);
    // Saved after the bonus is removed, so undoing this entry leaves the streak and the waiting
    // bonuses as they are.
    history_.push_back(getState());
    return bonus;
}

}  // namespace game
