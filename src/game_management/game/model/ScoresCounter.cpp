/*
 * Scores a round along a curve that rises with the run of cards played, and reveals the points to
 * the player bit by bit. step() works out the points, which enter a TimeSharedCounter as named
 * parts; the update methods later reveal those parts by name, and each change goes to the
 * observers as a revealed and a full score. Card uses and deck listings each push one history
 * entry, and onUndo() pops one, so the calls must mirror the order of play.
 */
#include "game_management/game/model/ScoresCounter.h"

#include <algorithm>
#include <cmath>

#include "game_management/levels/LevelData.h"

namespace game {

ArrayCount::ArrayCount(std::vector<int64_t> values) : values_(std::move(values)) {
    for (int64_t v : values_) total_ += v;
}

// Reveals one more value per call; calls past the end do nothing.
void ArrayCount::update() {
    if (next_ >= values_.size()) return;
    revealed_ += values_[next_++];
}

// Adds a part under its name, or under a generated one. A pending part with the same name is
// replaced.
void TimeSharedCounter::addCount(std::shared_ptr<ICount> part, std::optional<std::string> name) {
    const std::string key = name ? *name : "unique_" + std::to_string(nameCounter_++);
    pending_[key] = part;
    // A part that starts with nothing revealed does not trigger the handler, so callers notify by
    // themselves when the full score has changed.
    if (part->instantCount() != 0 && updateHandler) updateHandler();
    // Completion compares sums, not positions: an empty list or a single 0 is complete at once and
    // never stays pending.
    if (part->isCompleted()) {
        total_ += part->count();
        pending_.erase(key);
    }
}

void TimeSharedCounter::updateCount(const std::string& name) {
    auto it = pending_.find(name);
    if (it == pending_.end()) return;
    // This copy keeps the part alive after the erase, as it is read once more below.
    auto part = it->second;
    const int64_t before = part->instantCount();
    part->update();
    if (part->isCompleted()) {
        total_ += part->count();
        pending_.erase(it);
    }
    // Runs after the part has moved into total_, so observers see it counted exactly once.
    if (part->instantCount() != before && updateHandler) updateHandler();
}

int64_t TimeSharedCounter::count() const {
    int64_t sum = total_;
    for (const auto& [name, part] : pending_) sum += part->count();
    return sum;
}

int64_t TimeSharedCounter::instantCount() const {
    int64_t sum = total_;
    for (const auto& [name, part] : pending_) sum += part->instantCount();
    return sum;
}

void TimeSharedCounter::destroy() {
    pending_.clear();
    updateHandler = nullptr;
}

ScoresCounter::ScoresCounter(const LevelData& level, runtime::IRandomSource& random)
    : random_(random), levelPrice_(level.price()), smBonus_(level.smBonus()), goodGameBonus_(level.goodGameBonus()),
      maxScore_(level.maxScore()) {
    // The first step of the curve without its random unit, for every card slot.
    const double first = std::trunc(1.09555 * double(smBonus_.value()) / 100.0);
    // The clamp keeps the cast to uint32_t in range. With a bonus of 1000 and 40 cards, first is
    // 10 and the minimum is 400.
    minScore_ = static_cast<uint32_t>(std::clamp(first * double(level.cards().size()), 0.0, 4294967295.0));
    // Both handlers capture this, so the object must stay at one address.
    cards_.updateHandler = [this] { notify(); };
    completion_.updateHandler = [this] { notify(); };
}

// Moves the run on by one card and returns the rise of the curve, at least 1. With a bonus of 1000
// and a unit of 0, the first card takes s_ from 0 to 10 and returns 10; with a unit of 1, the
// second reaches 21 + 1 = 22 and returns 12.
uint32_t ScoresCounter::step() {
    n_.inc();
    const double v = curve(uint32_t(n_.value()));
    const double unit = random_.nextDouble() >= 0.5 ? 1.0 : 0.0;
    const double t = std::floor(v * double(smBonus_.value()) / 100.0) + unit;
    const uint32_t curveValue = static_cast<uint32_t>(std::clamp(t, 0.0, 2147483647.0));
    const uint32_t s = uint32_t(s_.value());
    const uint32_t result = curveValue > s + 1 ? curveValue - s : 1;
    s_.setValue(curveValue);
    return result;
}

uint32_t ScoresCounter::onCardUsed(uint32_t bonusScore, uint32_t cardActionUid) {
    // Saved before step() changes them, so onUndo() can return to the state before this card.
    historyN_.push_back(uint32_t(n_.value()));
    historyS_.push_back(uint32_t(s_.value()));
    const uint32_t points = step();
    cards_.addCount(std::make_shared<ArrayCount>(std::vector<int64_t>{int64_t(points) + bonusScore}),
                    "card_action" + std::to_string(cardActionUid));
    // The new part is still unrevealed, so addCount() stays silent although the full score has
    // grown.
    notify();
    return points;
}

void ScoresCounter::onDeckListed() {
    // A listing is saved too, so undoing it brings the broken run back.
    historyN_.push_back(uint32_t(n_.value()));
    historyS_.push_back(uint32_t(s_.value()));
    n_.setValue(0);
    s_.setValue(0);
}

int32_t ScoresCounter::onUndo(uint32_t cardBonusScore) {
    if (historyN_.empty()) return 0;
    const int64_t remembered = s_.value();
    n_.setValue(historyN_.back());
    s_.setValue(historyS_.back());
    historyN_.pop_back();
    historyS_.pop_back();
    // Undoing a card that took s_ from 10 to 22 gives -12. Undoing a listing raises s_ from 0
    // again, and the limit of 0 keeps that from adding points.
    const int64_t change = std::min<int64_t>(int64_t(s_.value()) - remembered, 0);
    // The card's own part stays in the sum; this negative one offsets it at once in both the full
    // and the revealed score.
    cards_.addCount(std::make_shared<InstantCount>(change - int64_t(cardBonusScore)));
    notify();
    return static_cast<int32_t>(change);
}

void ScoresCounter::onGameWon(uint32_t, uint32_t leftCardsCount) {
    std::vector<uint32_t> surpluses;
    std::vector<int64_t> parts;
    for (uint32_t i = 0; i < leftCardsCount; ++i) {
        // Goes on from the current run, so a long run at the win makes the left cards worth more:
        // after 4 cards they count as the 5th, 6th and so on.
        surpluses.push_back(step());
        parts.push_back(surpluses.back());
    }
    surpluses_ = surpluses;
    completion_.addCount(std::make_shared<ArrayCount>(std::vector<int64_t>{goodGameBonus_.value()}), "good_game");
    completion_.addCount(std::make_shared<ArrayCount>(parts), "surpluses");
    notify();
}

// The key must match the one built in onCardUsed(). An unknown or already completed uid does
// nothing.
void ScoresCounter::updateUseCardScoreCount(uint32_t uid) { cards_.updateCount("card_action" + std::to_string(uid)); }

// Reveals one left card per call.
void ScoresCounter::updateSurplusesScoreCount() { completion_.updateCount("surpluses"); }

void ScoresCounter::updateGoodGameBonusCount() { completion_.updateCount("good_game"); }

void ScoresCounter::addObserver(IScoreObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observer->updateTotalScore(totalInstantScore(), totalScore());
    observers_.push_back(observer);
}

void ScoresCounter::removeObserver(IScoreObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ScoresCounter::notify() {
    // A copy, so observers may add or remove themselves during the call.
    const auto observers = observers_;
    for (auto* observer : observers) observer->updateTotalScore(totalInstantScore(), totalScore());
}

// Drops observers, unrevealed parts and history; points already folded into the totals remain.
void ScoresCounter::destroy() {
    observers_.clear();
    cards_.destroy();
    completion_.destroy();
    historyN_.clear();
    historyS_.clear();
}

}  // namespace game
