/*
 * Runs the level clock, the undo stack, play-on offers, star thresholds and star coins of a round.
 * Each part keeps its own state, and they meet through interfaces and events: a score update
 * enters StarMeter, becomes stars and goes on to its IStarsObserver list, an interface
 * CoinsCounter implements. The clock and the stars need prepare() first; the clock then counts
 * from start().
 */
#include "game_management/game/model/RoundComponents.h"

#include <algorithm>

#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameFieldModel.h"
#include "game_management/game/model/WildCardManager.h"

namespace game {

// Clock

void GameTimeController::prepare(uint32_t time) {
    levelTime_ = time;
    elapsed_ = 0;
    started_ = false;
    paused_ = false;
    stopped_ = true;
}

void GameTimeController::start() {
    started_ = true;
    stopped_ = false;
    paused_ = false;
    lastCheck_ = clock_.monotonicMs();
}

// Folds the time since the last check into elapsed_. lastCheck_ moves even while the clock stands,
// so standing time is not counted later.
void GameTimeController::catchUp() {
    const int64_t now = clock_.monotonicMs();
    if (isRunning()) {
        // A clock that steps back counts as 0 passed, and the sum stops at the largest uint32_t
        // instead of wrapping to a small value.
        const int64_t passed = std::max<int64_t>(0, now - lastCheck_);
        elapsed_ = uint32_t(std::min<int64_t>(int64_t(elapsed_) + passed, 4294967295LL));
    }
    lastCheck_ = now;
}

uint32_t GameTimeController::timeLeft() {
    catchUp();
    return elapsed_ >= levelTime_ ? 0 : levelTime_ - elapsed_;
}

void GameTimeController::pause() {
    if (!isRunning()) return;
    // Must run before paused_ is set, since catchUp() adds nothing once the clock is not running.
    catchUp();
    paused_ = true;
}

void GameTimeController::unpause() {
    // A stopped clock stays stopped here; it takes start() to run it again.
    if (!paused_ || stopped_) return;
    paused_ = false;
    lastCheck_ = clock_.monotonicMs();
}

void GameTimeController::stop() {
    if (isRunning()) catchUp();
    paused_ = true;
    stopped_ = true;
}

void GameTimeController::addTime(uint32_t time) {
    // With 60000 set and 65000 elapsed, adding 10000 leaves 10000, not 5000.
    if (timeLeft() == 0) elapsed_ = levelTime_;  // the overrun is forgiven
    levelTime_ += time;
}

// Undo

void UndoManager::actionPerformed(const ActionPtr& record) {
    if (record->resetsUndo()) {
        stack_.clear();
        dispatchEventWith(UndoManagerEvent::STATE_CHANGED);
        return;
    }
    if (!std::dynamic_pointer_cast<OpenNextDeckCardAction>(record) && !std::dynamic_pointer_cast<UseCardAction>(record)) return;
    stack_.push_back(record);
    // Sent when the stack turns from empty to non-empty; later pushes do not change
    // isUndoAvailable().
    if (stack_.size() == 1) dispatchEventWith(UndoManagerEvent::STATE_CHANGED);
}

ActionPtr UndoManager::performUndo() {
    if (stack_.empty()) return nullptr;
    ActionPtr record = stack_.back();
    stack_.pop_back();
    // Counted before PRICE_CHANGED, so a listener that reads undoPrice() gets the price of the
    // next undo.
    used_.inc();
    dispatchEventWith(UndoManagerEvent::PRICE_CHANGED);
    if (stack_.empty()) dispatchEventWith(UndoManagerEvent::STATE_CHANGED);
    return record;
}

Price UndoManager::undoPrice() const {
    if (free_) return Price(0);
    return PricesStorage::calculateUndoPrice(levelPrice_, usedCount());
}

// Play-on

void PlayOnManager::calculateBonuses() {
    const bool oneLeft = field_.cardsLeft() == 1;
    const bool lessonPassed = wildCardLearningPassed_ ? wildCardLearningPassed_() : true;
    const bool simple = freeAddCards_ || !lessonPassed || (wildCards_.availableAmount() > 0 && oneLeft);
    offer_ = GameBonusStorage::calculatePlayOnBonuses(usedCount(), oneLeft, simple, random_);
}

void PlayOnManager::onPlayOnUsed() {
    used_.inc();
    offer_.reset();
}

Price PlayOnManager::getCurrentPrice() const { return PricesStorage::calculatePlayOnPrice(priceTier()); }

// Stars

void StarMeter::prepare(uint32_t minScore, uint32_t maxScore) {
    points_ = {minScore, maxScore / 2, maxScore};
    // maxScore / 2 can lie below minScore: 6000 and 10000 give 6000, 5000, 10000, sorted to 5000,
    // 6000, 10000.
    std::sort(points_.begin(), points_.end());
}

LevelStars StarMeter::starsFor(uint32_t score) const {
    return LevelStars::createFromValues(score >= points_[0], score >= points_[1], score >= points_[2]);
}

void StarMeter::updateTotalScore(uint32_t instantScore, uint32_t score) {
    // starsFor() reads three points, so scores that arrive before prepare() are ignored.
    if (points_.empty()) return;
    const LevelStars instant = starsFor(instantScore), full = starsFor(score);
    if (!instant.compare(instant_.mask())) instant_ = instant;
    if (!full.compare(stars_.mask())) stars_ = full;
    // Iterates over a copy, so an observer may register another one from its callback.
    const auto observers = observers_;
    for (auto* observer : observers) observer->updateStars(instant_, stars_);
    dispatchEventWith(GameModelEvent::STAR_METER_UPDATE);
}

void StarMeter::addObserver(IStarsObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observer->updateStars(instant_, stars_);
    observers_.push_back(observer);
}

// Coins

uint32_t CoinsCounter::starCoins(bool held, bool reached) const {
    // A star held before the round pays nothing again.
    if (!won_ || held || !reached) return 0;
    const int32_t coins = Constants::coinsForSMStar();
    return coins < 0 ? 0 : uint32_t(coins);
}

}  // namespace game
