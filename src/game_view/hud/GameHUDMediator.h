#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/binding/Binding.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_view/RoundMediator.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "model/LevelId.h"
#include "runtime/Timers.h"

namespace game {

class GameModel;
class GamePlayerBudget;
class GameExternalWorldService;
class ILearningController;

// The tutorial's HUD lessons: whether a level teaches the wild-card button or
// the undo button, and the marks that they were shown. A round without it
// teaches the wild card from the learning controller's flag alone and never
// teaches undo.
class IHudLessons {
public:
    virtual ~IHudLessons() = default;
    virtual bool needWildCardLearning(const LevelId& levelId, int32_t ownedWildCards) const = 0;
    virtual void wildCardLearningShown() = 0;
    virtual bool needUndoLearning(const LevelId& levelId) const = 0;
};

// The HUD view's partner in the round's context: it converts the view's
// presses into bus events, fills the HUD when the level is prepared, runs the
// appear sequence and the wild-card lesson when the deal is over, keeps the
// undo button, the wild-card count and price, the score and the streak meter
// in step with the model during play, and lends the star meter to the
// end-of-level coins record.
class GameHUDMediator : public RoundMediator {
public:
    static constexpr int64_t TIMER_UPDATE_MS = 300;

    explicit GameHUDMediator(mvc::Injector& injector);
    ~GameHUDMediator() override;
    void initialize() override;
    void destroy() override;

    bool timerRunning() const { return timerUpdateInterval_ != 0; }
    bool undoLocked() const { return undoLock_; }
    uint32_t secondsLeft() const { return secondsLeft_; }

private:
    void onLevelPrepared();
    void onDealOver();
    void onGameStarted();
    void onActions(runtime::Event& event);
    void onWildCardOpened(const ActionPtr& action);
    void onGameBonus(const ApplyGameBonusAction& bonus);
    void onRoundOver();
    void onGameEnd();
    void onMissedCards();
    void updateTime();
    void restrictHints(bool restrict);
    void setExitAvailable(bool value);
    bool coinsGame() const;

    std::shared_ptr<StarlingGameHUDView> view_;
    std::shared_ptr<GameModel> model_;
    std::shared_ptr<GamePlayerBudget> budget_;
    std::shared_ptr<GameExternalWorldService> externalService_;
    std::shared_ptr<IHudLessons> lessons_;
    runtime::Timers* timers_ = nullptr;
    runtime::TimerId timerUpdateInterval_ = 0;
    BindingId scoreBinding_ = 0;
    bool undoLock_ = false;
    bool undoLastLocked_ = false;
    bool mappedHudView_ = false;
    uint32_t secondsLeft_ = 0;
};

}  // namespace game
