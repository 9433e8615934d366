#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/CryptInt.h"
#include "runtime/Random.h"

namespace game {

class LevelData;

// One part of a score, revealed to the player step by step.
class ICount {
public:
    virtual ~ICount() = default;
    virtual int64_t count() const = 0;
    virtual int64_t instantCount() const = 0;
    virtual void update() = 0;
    bool isCompleted() const { return instantCount() == count(); }
};

class InstantCount : public ICount {
public:
    explicit InstantCount(int64_t value) : value_(value) {}
    int64_t count() const override { return value_; }
    int64_t instantCount() const override { return value_; }
    void update() override {}

private:
    int64_t value_;
};

class ArrayCount : public ICount {
public:
    explicit ArrayCount(std::vector<int64_t> values);
    int64_t count() const override { return total_; }
    int64_t instantCount() const override { return revealed_; }
    void update() override;

private:
    std::vector<int64_t> values_;
    size_t next_ = 0;
    int64_t total_ = 0, revealed_ = 0;
};

// Completed parts folded into a total; pending parts kept by name.
class TimeSharedCounter {
public:
    void addCount(std::shared_ptr<ICount> part, std::optional<std::string> name = std::nullopt);
    void updateCount(const std::string& name);
    int64_t count() const;
    int64_t instantCount() const;
    std::function<void()> updateHandler;
    void destroy();
    size_t pendingCount() const { return pending_.size(); }

private:
    int64_t total_ = 0;
    std::map<std::string, std::shared_ptr<ICount>> pending_;
    uint32_t nameCounter_ = 0;
};

class IScoreObserver {
public:
    virtual ~IScoreObserver() = default;
    virtual void updateTotalScore(uint32_t instantScore, uint32_t score) = 0;
};

// The score of one round: a growing curve along each run of cards played without
// listing the deck, surpluses for closed deck cards left at a win, the good-game bonus.
class ScoresCounter {
public:
    ScoresCounter(const LevelData& level, runtime::IRandomSource& random);

    uint32_t onCardUsed(uint32_t bonusScore, uint32_t cardActionUid);
    void onDeckListed();
    int32_t onUndo(uint32_t cardBonusScore);
    void onGameWon(uint32_t timeLeft, uint32_t leftCardsCount);

    void updateUseCardScoreCount(uint32_t actionUid);
    void updateSurplusesScoreCount();
    void updateGoodGameBonusCount();

    uint32_t cardsScore() const { return clampU(cards_.count()); }
    uint32_t cardsInstantScore() const { return clampU(cards_.instantCount()); }
    uint32_t completionScore() const { return clampU(completion_.count()); }
    uint32_t completionInstantScore() const { return clampU(completion_.instantCount()); }
    uint32_t totalScore() const { return clampU(completion_.count() + cards_.count()); }
    uint32_t totalInstantScore() const { return clampU(completion_.instantCount() + cards_.instantCount()); }
    int32_t goodGameBonus() const { return goodGameBonus_.value(); }
    const std::optional<std::vector<uint32_t>>& surpluses() const { return surpluses_; }
    uint32_t minScore() const { return minScore_; }
    uint32_t maxScore() const { return maxScore_; }

    void addObserver(IScoreObserver* observer);
    void removeObserver(IScoreObserver* observer);
    void destroy();

    // The curve value (without its random unit) after n cards of a run.
    static double curve(uint32_t n) { return 0.01015 * double(n) * n * n + 0.9549 * n + 0.1305; }

private:
    static uint32_t clampU(int64_t v) { return v < 0 ? 0 : v > 4294967295LL ? 4294967295u : uint32_t(v); }
    uint32_t step();
    void notify();

    runtime::IRandomSource& random_;
    CryptInt levelPrice_, smBonus_, goodGameBonus_;
    CryptInt n_, s_;  // run length and run total
    std::vector<uint32_t> historyN_, historyS_;
    uint32_t minScore_, maxScore_;
    std::optional<std::vector<uint32_t>> surpluses_;
    TimeSharedCounter cards_, completion_;
    std::vector<IScoreObserver*> observers_;
};

}  // namespace game
