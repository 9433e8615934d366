/*
 * Connects the level HUD's view with the round's model and event bus. Presses in the view are
 * converted and sent on to the bus, while bus events update prices, counts, meters and button
 * visibility. The round goes through stages: level prepared fills the view, the end of the deal
 * shows it and may run the wild-card lesson, game start adds the listeners for play, and game end
 * stops the clock. Lessons and bonus flights are requested through overlay events; when nobody
 * listens, their follow-up runs directly so the round is not left waiting. The model, budget and
 * outside service are optional, so their uses are guarded.
 */
#include "game_view/hud/GameHUDMediator.h"

#include "configuration/IslandsStorage.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/game/model/StreakMeter.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/OverlayPayloads.h"

namespace game {

namespace {

// The lessons a round has without the tutorial's own bookkeeping: the wild
// card from the learning controller's flag, shown once per round, no undo.
class FlagHudLessons : public IHudLessons {
public:
    // The controller is a borrowed pointer and must outlive this object.
    explicit FlagHudLessons(const ILearningController* learning) : learning_(learning) {}
    bool needWildCardLearning(const LevelId& levelId, int32_t owned) const override {
        // Without a controller there is never a lesson, and once shown it stays off for the life
        // of this object.
        if (!learning_ || shown_) return false;
        // All three must hold: level ordinal 3 or higher, lesson not yet passed, and at least one
        // card owned. Ordinal 3 with no cards gives no lesson.
        return IslandsStorage::getLevelOrdinalLevelId(levelId) >= 3 && !learning_->isWildCardLearningPassed() && owned > 0;
    }
    void wildCardLearningShown() override { shown_ = true; }
    bool needUndoLearning(const LevelId&) const override { return false; }

private:
    const ILearningController* learning_;
    bool shown_ = false;
};

}  // namespace

GameHUDMediator::GameHUDMediator(mvc::Injector& injector)
    : RoundMediator(injector),
      view_(injector.getInstance<StarlingGameHUDView>()),
      model_(injector.tryGetInstance<GameModel>()),
      budget_(injector.tryGetInstance<GamePlayerBudget>()),
      externalService_(injector.tryGetInstance<GameExternalWorldService>()),
      lessons_(injector.tryGetInstance<IHudLessons>()) {
    // The round's own timers come first, the view environment's serve as the fallback, and either
    // may leave timers_ null.
    auto services = injector.tryGetInstance<GameModuleServices>();
    timers_ = services && services->timers ? services->timers : ViewEnv::timers();
    // Filling the gap here lets the other methods use lessons_ without a null check.
    if (!lessons_) lessons_ = std::make_shared<FlagHudLessons>(services ? services->learning : nullptr);
}

GameHUDMediator::~GameHUDMediator() { GameHUDMediator::destroy(); }

// Without module services the round counts as a coins game, so the score is then not bound to the
// star meter.
bool GameHUDMediator::coinsGame() const {
    auto services = injector_.tryGetInstance<GameModuleServices>();
    return !services || services->coinsGame;
}

void GameHUDMediator::initialize() {
    // The view's presses and the streak meter's requests go on to the bus.
    for (const char* type : std::initializer_list<const char*>{
             GameHUDEvent::UNDO_CLICKED, GameHUDEvent::HELP_CLICKED, GameHUDEvent::TAKE_STREAK_METER_BONUS,
             GameHUDEvent::STREAK_METER_CARD_ANIMATION, GameHUDEvent::SHOW_STREAK_BONUS, GameHUDEvent::EXIT_CLICKED,
             GameHUDEvent::PLAY_ON_CLICKED, GameHUDEvent::SETTINGS_CLICKED, GameHUDEvent::BOOSTER_CLICKED})
        listenOn(*view_, type, [this](runtime::Event& event) {
            GameHUDEvent converted = runtime::eventAs<StarlingGameHUDEvent>(event).convert();
            dispatchOnBus(converted);
        });
    // Handled apart from the other presses because the spotlight on the button has to go before
    // the click reaches the bus.
    listenOn(*view_, GameHUDEvent::WILD_CARD_CLICKED, [this](runtime::Event& event) {
        view_->hideHighlight(StarlingGameHUDView::CHILD_WILD_CARD);
        GameHUDEvent converted = runtime::eventAs<StarlingGameHUDEvent>(event).convert();
        dispatchOnBus(converted);
    });
    // Kept hidden while the cards are dealt; onDealOver() calls show().
    view_->setVisible(false);
    // The outside-world service attaches the common HUD to this view and reads its visibility.
    injector_.mapValue<IGameHUDView>(std::shared_ptr<IGameHUDView>(view_, view_.get()));
    // Remembers that the mapping was made here, so destroy() does not remove one that this
    // mediator never added.
    mappedHudView_ = true;

    listenBus(GameModelEvent::LEVEL_PREPARED, [this](runtime::Event&) { onLevelPrepared(); });
    listenBus(GameViewEvent::START_ANIMATION_FINISHED, [this](runtime::Event&) { onDealOver(); });
    listenBus(GameModelEvent::GAME_STARTED, [this](runtime::Event&) { onGameStarted(); });
    listenBus(GameHUDEvent::SHOW_HELP, [this](runtime::Event&) { view_->setHelpButtonVisible(true); });
    listenBus(GameViewEvent::MISSED_CARDS, [this](runtime::Event&) { onMissedCards(); });
    listenBus(ExternalEvent::HIDE_STREAK_METER, [this](runtime::Event&) { view_->hideStreakMeter(); });
    listenBus(GameHUDEvent::PREPARE_STREAK_LEARNING, [this](runtime::Event&) {
        // Both functions travel in the overlay's payload and may be called late, so they hold the
        // view weakly. Once the view is gone, the move answers with the point (0, 0) in the given
        // container.
        std::function<ViewComponentData(display::DisplayObjectContainer&)> moveTo =
            [view = std::weak_ptr<StarlingGameHUDView>(view_)](display::DisplayObjectContainer& c) {
                auto v = view.lock();
                return v ? v->moveStreakMeterTo(c) : ViewComponentData::createFromPoint({0, 0}, c);
            };
        std::function<void()> moveBack = [view = std::weak_ptr<StarlingGameHUDView>(view_)] {
            if (auto v = view.lock()) v->moveStreakMeterBack();
        };
        GameOverlayEvent event(GameOverlayEvent::SHOW_STREAK_LEARNING, StreakLearningPayload{moveTo, moveBack});
        dispatchOnBus(event);
    });
    listenBus(GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION, [this](runtime::Event& event) {
        // The record: the command's stars and result, and the star meter of this HUD.
        std::shared_ptr<EndGameCoinsAnimationData> data;
        const runtime::Json& json = event.payload(GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION);
        if (json.is_object() && json.contains("animationData"))
            data = EndGameCoinsAnimationData::fromCommandData(json["animationData"]);
        // A request without usable animation data still gets a record, so the star meter functions
        // below can be attached and the overlay is still asked to play.
        if (!data) data = std::make_shared<EndGameCoinsAnimationData>();
        // The record is handed to the overlay and must not keep the view alive; each function
        // locks the view and falls back to a default or does nothing.
        std::weak_ptr<StarlingGameHUDView> view = view_;
        data->setStarMeterMethods(
            [view](display::DisplayObjectContainer& c) {
                auto v = view.lock();
                return v ? v->moveStarMeterTo(c) : ViewComponentData::createFromPoint({0, 0}, c);
            },
            [view] { if (auto v = view.lock()) v->moveStarMeterBack(); },
            [view](int32_t i) { if (auto v = view.lock()) v->starBlink(i); },
            [view](int32_t i) { auto v = view.lock(); return v ? v->getStarPivot(i) : display::Point{}; },
            [view] { auto v = view.lock(); return v ? v->getScoresPivot() : display::Point{}; },
            [view] { if (auto v = view.lock()) v->scoreBlink(); });
        data->setClearanceMethod([view](IEndGameCoinsAnimationData::Obstacle obstacle) {
            if (auto v = view.lock()) v->keepStarMeterClearOf(std::move(obstacle));
        });
        GameOverlayEvent show(GameOverlayEvent::SHOW_END_GAME_COINS,
                              EndGameCoinsPayload{std::shared_ptr<IEndGameCoinsAnimationData>(data)});
        dispatchOnBus(show);
    });

    // In a lives game the star meter follows the round's score; a coins game never writes it.
    if (!coinsGame() && budget_) {
        // The binding's function holds the view weakly too, though destroy() also unbinds it.
        std::weak_ptr<StarlingGameHUDView> view = view_;
        scoreBinding_ = Binding::bindToFunction(
            *budget_, "score",
            [view](const runtime::Json& value, const runtime::Json&, const std::string&, const BindingDescription&) {
                auto v = view.lock();
                // A score of 250 passes as 250, and zero or less becomes 0, because converting a
                // negative double to an unsigned type is undefined.
                if (v && value.is_number()) v->setScore(value.get<double>() > 0 ? uint32_t(value.get<double>()) : 0);
            },
            true);
    }
}

// Fills the view from the model before the deal. The wild-card listeners are added only here, so
// updates sent earlier are not handled one by one; the values read now already include them.
void GameHUDMediator::onLevelPrepared() {
    if (!model_) return;
    // The clamp comes before the cast: an amount of -1 would otherwise turn into 4294967295.
    view_->setUndoPrice(uint32_t(std::max<int64_t>(0, model_->undoPrice().amount)));
    view_->setUndoButtonVisible(model_->isUndoAvailable());
    view_->setWildCardPrice(model_->wildCardPrice());
    view_->setWildCardCount(model_->wildCardsAmount());
    view_->initStarMeter(model_->starMeter().starPoints());
    updateTime();
    listenBus(WildCardManagerEvent::AMOUNT_UPDATE, [this](runtime::Event&) {
        if (model_) view_->setWildCardCount(model_->wildCardsAmount());
    });
    listenBus(WildCardManagerEvent::PRICE_UPDATE, [this](runtime::Event&) {
        if (model_) view_->setWildCardPrice(model_->wildCardPrice());
    });
}

void GameHUDMediator::onDealOver() {
    const LevelId levelId = model_ ? model_->levelId() : LevelId();
    const int32_t owned = model_ ? model_->wildCardsAmount() : 0;
    // Asked once, before the show animation, so that the button's visibility and the steps after
    // the animation rest on the same answer.
    const bool lesson = lessons_->needWildCardLearning(levelId, owned);
    auto services = injector_.tryGetInstance<GameModuleServices>();
    // A missing learning controller counts as passed, so the button is shown.
    const bool passed = services && services->learning ? services->learning->isWildCardLearningPassed() : true;
    // The button stays hidden only when the lesson is neither due nor passed, for example with the
    // lesson still ahead but no card owned.
    view_->setWildCardVisible(lesson || passed);
    // Field and HUD are both closed to input while the HUD appears; the callback below opens the
    // field again in either case.
    if (model_) model_->lockField(true);
    view_->setTouchable(false);
    std::weak_ptr<StarlingGameHUDView> weakView = view_;
    view_->show([this, lesson, weakView] {
        // After destroy() the members are released, so a late finish must not go on.
        if (destroyed() || !weakView.lock()) return;
        if (model_) model_->lockField(false);
        if (!lesson) {
            view_->setTouchable(true);
            return;
        }
        // The HUD remains untouchable while the lesson is open; hints and exit stay limited
        // longer, until the spotlight's callback.
        restrictHints(true);
        setExitAvailable(false);
        std::function<void()> closed = [this, weakView] {
            if (destroyed() || !weakView.lock()) return;
            // Touch has to return before the spotlight, which points at a button the player is
            // meant to tap.
            view_->setTouchable(true);
            // Marks the lesson as shown, so the fallback lessons do not offer it again in this
            // round.
            lessons_->wildCardLearningShown();
            view_->showHighlight(StarlingGameHUDView::CHILD_WILD_CARD, [this, weakView] {
                if (destroyed() || !weakView.lock()) return;
                restrictHints(false);
                setExitAvailable(true);
            });
        };
        // The payload carries the button's position and the `closed` function, which the overlay
        // is to call when the lesson ends.
        GameOverlayEvent event(GameOverlayEvent::SHOW_WILD_CARD_LEARNING,
                               TargetLearningPayload{view_->getWildCardPosition(), false, closed});
        dispatchOnBus(event);
        // Nobody shows the lesson: it counts as closed at once.
        if (bus_ && !bus_->hasListenerOrCommand(GameOverlayEvent::SHOW_WILD_CARD_LEARNING)) closed();
    });
}

// Listeners for play are added only now, so actions and undo changes from before the start do not
// reach the view through them.
void GameHUDMediator::onGameStarted() {
    // The check for 0 keeps a second interval from starting, whose predecessor's id would be lost
    // and could no longer be cleared.
    if (timers_ && timerUpdateInterval_ == 0)
        timerUpdateInterval_ = timers_->setInterval([this] { updateTime(); }, TIMER_UPDATE_MS);
    listenBus(GameModelActionEvent::ACTIONS_PERFORMED, [this](runtime::Event& event) { onActions(event); });
    listenBus(GameModelEvent::GAME_END, [this](runtime::Event&) { onGameEnd(); });
    // Both events refresh visibility and price together, since both are read anew from the model.
    for (const char* type : {UndoManagerEvent::STATE_CHANGED, UndoManagerEvent::PRICE_CHANGED})
        listenBus(type, [this](runtime::Event&) {
            if (!model_) return;
            view_->setUndoButtonVisible(model_->isUndoAvailable());
            view_->setUndoPrice(uint32_t(std::max<int64_t>(0, model_->undoPrice().amount)));
        });
    listenBus(StreakMeterEvent::UPDATE, [this](runtime::Event& event) {
        auto& e = runtime::eventAs<StreakMeterEvent>(event);
        if (!e.data) return;
        // Left empty when the event names no card position, so the meter is updated without one.
        std::optional<ViewComponentData> card;
        if (e.cardPosition) card = *e.cardPosition;
        view_->updateStreakMeter(*e.data, card);
    });
    listenBus(GameViewEvent::LOCK_UNDO, [this](runtime::Event&) {
        // A repeated lock is ignored; otherwise the saved state would be overwritten with the
        // locked state set here, and the unlock could not restore the earlier one.
        if (undoLock_) return;
        undoLock_ = true;
        undoLastLocked_ = view_->undoButtonLocked();
        view_->setUndoButtonLocked(true);
    });
    listenBus(GameViewEvent::UNLOCK_UNDO, [this](runtime::Event&) {
        if (!undoLock_) return;
        undoLock_ = false;
        // Restores rather than simply unlocks: if the button was locked before LOCK_UNDO, it is
        // still locked afterwards.
        view_->setUndoButtonLocked(undoLastLocked_);
    });
}

void GameHUDMediator::onActions(runtime::Event& event) {
    for (const ActionPtr& action : runtime::eventAs<GameModelActionEvent>(event).actions) {
        if (!action) continue;
        // std::visit needs a handler for each kind of record, so a new kind has to be handled here
        // or added to the ignored list.
        std::visit(Overloaded{[&](const OpenWildCardAction*) { onWildCardOpened(action); },
                              [&](const ApplyGameBonusAction* bonus) { onGameBonus(*bonus); },
                              [&](const GameEndAction*) { onRoundOver(); },
                              // The HUD shows nothing of these.
                              IgnoredRecords<GameStartAction, UseCardAction, UseWildCardAction, UseLuckyCardAction,
                                             WrongCardAction, OpenNextDeckCardAction, UndoOpenNextDeckCardAction,
                                             UndoUseCardAction, RemoveDeckCardAction, AddCardsAction,
                                             UseHurricaneCardAction, UseBoosterAction, PlayOnAction, GamePauseAction,
                                             GameUnPauseAction>{}},
                   action->record());
    }
}

void GameHUDMediator::onWildCardOpened(const ActionPtr& action) {
    // The cast is valid because onActions() calls this only for a record of that type. The
    // button's position is written into the shared action itself, so later readers of the same
    // action see it.
    std::static_pointer_cast<OpenWildCardAction>(action)->setSource(view_->getWildCardPosition());
    view_->wildCardExplode();
}

void GameHUDMediator::onGameBonus(const ApplyGameBonusAction& bonus) {
    // Only a bonus whose from() is 0 appears on the streak meter, and only if the model has one.
    if (bonus.from() == 0 && model_ && model_->streakMeter())
        view_->showStreakMeterBonus(bonus.bonus(), model_->streakMeter()->getState());
    if (bonus.wildCard()) {
        const bool autoUse = bonus.autoUse();
        std::weak_ptr<StarlingGameHUDView> weakView = view_;
        // Empty backs for the direct call below, when no overlay plays the flight.
        GameBonusAnimationData::Backs none;
        // Runs when the card arrives at the button. An automatic bonus then sends the same bus
        // event as a tap on the button; otherwise the counter is read from the model again.
        auto landed = [this, weakView, autoUse](const GameBonusAnimationData::Backs&,
                                                 const std::shared_ptr<display::DisplayObjectContainer>&) {
            if (destroyed() || !weakView.lock()) return;
            if (autoUse) {
                GameHUDEvent use(GameHUDEvent::WILD_CARD_CLICKED);
                dispatchOnBus(use);
            } else if (model_) {
                view_->setWildCardCount(model_->wildCardsAmount());
            }
        };
        GameOverlayEvent flight(GameOverlayEvent::PLAY_GAME_BONUS_ANIMATION,
                                GameBonusAnimationData{bonus.bonus(), view_->getWildCardPosition(), landed});
        dispatchOnBus(flight);
        // Without a listener nothing would call `landed`, and an automatic wild card would never
        // be used.
        if (bus_ && !bus_->hasListenerOrCommand(GameOverlayEvent::PLAY_GAME_BONUS_ANIMATION)) landed(none, nullptr);
    }
}

// Reached through the game-end action, it clears the controls and blocks touches without waiting
// for the GAME_END event; the clock runs on until that event.
void GameHUDMediator::onRoundOver() {
    view_->setHelpButtonVisible(false);
    view_->setUndoButtonVisible(false);
    view_->setWildCardVisible(false);
    view_->setTouchable(false);
}

void GameHUDMediator::onGameEnd() {
    // The interval doubles as the mark of a running round: with none active, as on a second
    // GAME_END, there is nothing to do.
    if (timerUpdateInterval_ == 0) return;
    if (timers_) timers_->clear(timerUpdateInterval_);
    timerUpdateInterval_ = 0;
    // One last reading, since the interval no longer refreshes the time.
    updateTime();
    view_->setUndoButtonVisible(false);
    view_->setWildCardVisible(false);
}

void GameHUDMediator::onMissedCards() {
    // Both the lesson and an available undo are needed, because the spotlight leads to the undo
    // button and would have nothing to offer without one.
    if (!model_ || !lessons_->needUndoLearning(model_->levelId()) || !model_->isUndoAvailable()) return;
    restrictHints(true);
    std::weak_ptr<StarlingGameHUDView> weakView = view_;
    std::function<void()> closed = [this, weakView] {
        if (destroyed() || !weakView.lock()) return;
        // Unlike the wild-card lesson, exit is blocked only once the lesson closes; hints are
        // already restricted by then.
        setExitAvailable(false);
        view_->showHighlight(StarlingGameHUDView::CHILD_UNDO, [this, weakView] {
            if (destroyed() || !weakView.lock()) return;
            // Lifts both limits together, ending what onMissedCards() and `closed` began.
            restrictHints(false);
            setExitAvailable(true);
        });
    };
    GameOverlayEvent event(GameOverlayEvent::SHOW_UNDO_LEARNING, TargetLearningPayload{view_->getUndoPosition(), false, closed});
    dispatchOnBus(event);
    // Nobody shows the lesson: it counts as closed at once, so the spotlight
    // still leads to the undo button and the hints come back after it.
    if (bus_ && !bus_->hasListenerOrCommand(GameOverlayEvent::SHOW_UNDO_LEARNING)) closed();
}

void GameHUDMediator::updateTime() {
    // The HUD shows no level clock; the seconds are kept for a view that would.
    secondsLeft_ = model_ ? model_->timeLeft() / 1000 : 0;
}

// Calls must come in pairs: each path that restricts hints for a lesson also passes on a callback
// that allows them again.
void GameHUDMediator::restrictHints(bool restrict) {
    GameOverlayEvent event(restrict ? GameOverlayEvent::RESTRICT_HINTS : GameOverlayEvent::ALLOW_HINTS);
    dispatchOnBus(event);
}

void GameHUDMediator::setExitAvailable(bool value) {
    // Without the outside service there is no exit to control, so the call does nothing.
    if (externalService_) externalService_->setExitAvailable(value);
}

// Undoes the outside connections first: the score binding, the interval and the view's mapping. A
// second call returns at once.
void GameHUDMediator::destroy() {
    if (destroyed()) return;
    if (scoreBinding_) Binding::unbind(scoreBinding_);
    scoreBinding_ = 0;
    if (timerUpdateInterval_ && timers_) timers_->clear(timerUpdateInterval_);
    timerUpdateInterval_ = 0;
    // The mapping may already be gone, so it is checked before it is removed.
    if (mappedHudView_ && injector_.hasMapping<IGameHUDView>()) injector_.unmap<IGameHUDView>();
    mappedHudView_ = false;
    // The base is destroyed while view_ is still held, because listeners were added to that view;
    // the references are released afterwards.
    RoundMediator::destroy();
    view_.reset();
    model_.reset();
    budget_.reset();
    externalService_.reset();
}

}  // namespace game
