/*
 * Declares the parts that time, price and reward one round. StarMeter takes in scores as an
 * IScoreObserver and passes stars to IStarsObserver objects; CoinsCounter implements both
 * interfaces and works out coins on request from the last values it received. UndoManager and
 * PlayOnManager each count their uses, and their prices follow from those counts. GameFinishInfo
 * carries the result onward as plain data.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/utils/CryptInt.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/model/ScoresCounter.h"
#include "game_management/game/model/actions/GameActions.h"
#include "model/LevelStars.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

namespace game {

class GameFieldModel;
class WildCardManager;

// The level clock: runs while started and not paused; reads never go below 0.
class GameTimeController {
public:
    explicit GameTimeController(const runtime::Clock& clock) : clock_(clock) {}
    void prepare(uint32_t time);
    void start();
    void stop();
    void pause();
    void unpause();
    uint32_t timeLeft();
    void addTime(uint32_t time);
    // Needs start() after prepare(), and neither pause() nor stop() since.
    bool isRunning() const { return started_ && !paused_ && !stopped_; }

private:
    // Brings elapsed_ up to the present; the other methods call it before they read elapsed_ or
    // halt the clock.
    void catchUp();
    const runtime::Clock& clock_;
    // Both are in milliseconds, the unit of monotonicMs().
    uint32_t levelTime_ = 0, elapsed_ = 0;
    int64_t lastCheck_ = 0;
    bool started_ = false, paused_ = false, stopped_ = true;
};

// The steps that can be undone, and the price of the next undo.
class UndoManager : public runtime::EventDispatcher {
public:
    // Sets the price base alone; the stack and the use count stay as they are.
    void prepare(uint32_t levelPrice) { levelPrice_ = levelPrice; }
    void actionPerformed(const ActionPtr& record);
    ActionPtr performUndo();
    bool isUndoAvailable() const { return !stack_.empty(); }
    Price undoPrice() const;
    // Holds for the rest of this object's life, as nothing sets free_ back.
    void makeFree() { free_ = true; }
    uint32_t usedCount() const { return uint32_t(used_.value()); }

private:
    uint32_t levelPrice_ = 0;
    CryptInt used_;
    bool free_ = false;
    // The newest step is at the back, where performUndo() takes it.
    std::vector<ActionPtr> stack_;
};

// Counts play-ons and answers the current offer and its price.
class PlayOnManager {
public:
    PlayOnManager(const GameFieldModel& field, const WildCardManager& wildCards, runtime::IRandomSource& random,
                  std::function<bool()> wildCardLearningPassed = nullptr)
        : field_(field), wildCards_(wildCards), random_(random), wildCardLearningPassed_(std::move(wildCardLearningPassed)) {}
    void calculateBonuses();
    void enableFreeAddCards(bool value) { freeAddCards_ = value; }
    void onPlayOnUsed();
    // Tier 0 stands for free cards; otherwise the first play-on has tier 1, and after two uses the
    // next has tier 3.
    uint32_t priceTier() const { return freeAddCards_ ? 0 : usedCount() + 1; }
    // Empty until calculateBonuses() has run, and again after onPlayOnUsed().
    std::optional<std::vector<GameBonusPtr>> getCurrentBonuses() const { return offer_; }
    Price getCurrentPrice() const;
    uint32_t usedCount() const { return uint32_t(used_.value()); }

private:
    // Held by reference, like the two members below, so all three must outlive this manager.
    const GameFieldModel& field_;
    const WildCardManager& wildCards_;
    runtime::IRandomSource& random_;
    // May be empty, in which case the lesson counts as passed.
    std::function<bool()> wildCardLearningPassed_;
    CryptInt used_;
    bool freeAddCards_ = false;
    std::optional<std::vector<GameBonusPtr>> offer_;
};

class IStarsObserver {
public:
    virtual ~IStarsObserver() = default;
    virtual void updateStars(const LevelStars& instantStars, const LevelStars& stars) = 0;
};

// Turns the score into the round's three stars, for the full and the revealed score.
class StarMeter : public runtime::EventDispatcher, public IScoreObserver {
public:
    void prepare(uint32_t minScore, uint32_t maxScore);
    void updateTotalScore(uint32_t instantScore, uint32_t score) override;
    // Registers without taking ownership and brings the newcomer up to date at once. Null and
    // repeated observers are ignored, so nobody is notified twice per update.
    void addObserver(IStarsObserver* observer);
    std::vector<uint32_t> starPoints() const { return points_; }
    const LevelStars& currentStars() const { return stars_; }
    const LevelStars& instantStars() const { return instant_; }

private:
    LevelStars starsFor(uint32_t score) const;
    // Three rising thresholds for the first, second and third star; empty before prepare().
    std::vector<uint32_t> points_;
    // stars_ follows the full score, instant_ the part already revealed to the player.
    LevelStars stars_, instant_;
    std::vector<IStarsObserver*> observers_;
};

// The coins a won round pays for newly reached stars and for its score.
class CoinsCounter : public IStarsObserver, public IScoreObserver {
public:
    static constexpr uint32_t MAX_SCORE_BONUS = 25;
    explicit CoinsCounter(const LevelStars& heldBefore) : before_(heldBefore) {}
    // Keeps the stars of the full score, so coins do not depend on how far the reveal has come.
    void updateStars(const LevelStars&, const LevelStars& stars) override { stars_ = stars; }
    void updateTotalScore(uint32_t, uint32_t score) override { score_ = score; }
    void onGameWon(uint32_t) { won_ = true; }
    uint32_t firstStarCoins() const { return starCoins(before_.first(), stars_.first()); }
    uint32_t secondStarCoins() const { return starCoins(before_.second(), stars_.second()); }
    uint32_t thirdStarCoins() const { return starCoins(before_.third(), stars_.third()); }
    uint32_t totalStarsBonusCoins() const { return firstStarCoins() + secondStarCoins() + thirdStarCoins(); }
    // One coin per full 1000 points up to the cap: 7800 gives 7, 40000 gives 25. A round not won
    // gives 0.
    uint32_t scoreBonusCoins() const { return won_ ? std::min(score_ / 1000, MAX_SCORE_BONUS) : 0; }
    uint32_t coinsTotal() const { return totalStarsBonusCoins() + scoreBonusCoins(); }
    std::vector<uint32_t> getStarsCoins() const { return {firstStarCoins(), secondStarCoins(), thirdStarCoins()}; }

private:
    uint32_t starCoins(bool held, bool reached) const;
    // before_ is what the player held when the round began and does not change; stars_ is what
    // this round has reached.
    LevelStars before_, stars_;
    uint32_t score_ = 0;
    bool won_ = false;
};

// The result of a finished round, for the end-of-round flow.
struct GameFinishInfo {
    bool won = false;
    LevelStars levelStars;
    uint32_t totalScore = 0;
    std::vector<uint32_t> starCoins;
    uint32_t scoreBonusCoins = 0;
    int32_t extraBonusCoins = 0;
    int32_t getTotalCoinsReward() const {
        // Adds up in 64 bits, so the uint32_t parts cannot wrap while they are summed.
        int64_t sum = scoreBonusCoins;
        for (uint32_t c : starCoins) sum += c;
        return int32_t(sum);
    }
};

}  // namespace game
