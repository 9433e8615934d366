/*
 * Joins the round's event bus and model to the card-field view: bus events become animations,
 * sounds and hints, and the view's clicks and notices go back to the bus. Listening grows in
 * stages, from initialize() through LEVEL_PREPARED and START_GAME to GAME_STARTED, so that input
 * is forwarded only once the round runs. Performed actions are then played one after another
 * through timed sequences, with the view locked meanwhile. Deferred callbacks hold a weak copy of
 * `alive_`, which destroy() drops so that late ones do nothing.
 */
#include "game_view/field/GameFieldMediator.h"

#include <stdexcept>
#include <typeinfo>

#include "core/callbacks/FunctionsSequence.h"
#include "core/localization/Localization.h"
#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/field/FunctionsSequenceManager.h"
#include "game_view/field/GameFieldView.h"
#include "mvc/MediatorMap.h"

namespace game {

namespace {

// The fallback when no learning store is injected. The static instance is shared by the mediators
// that need it, so lessons already shown stay known from one round to the next while the program
// runs.
std::shared_ptr<IFieldLearning> runLearning() {
    static auto learning = std::make_shared<MemoryFieldLearning>();
    return learning;
}

}  // namespace

GameFieldMediator::GameFieldMediator(mvc::Injector& injector)
    : view_(injector.getInstance<GameFieldView>()),
      dispatcher_(injector.getInstance<runtime::EventDispatcher>()),
      bus_(injector.getInstance<IRoundBus>()) {
    // A ready field model is preferred; otherwise the round's GameModel is wrapped in an adapter.
    // Without either the mediator can't work, because deck and card state is read from the model
    // at nearly every step.
    model_ = injector.tryGetInstance<IGameFieldModel>();
    if (!model_)
        if (auto model = injector.tryGetInstance<GameModel>()) model_ = std::make_shared<GameModelField>(model);
    if (!model_) throw std::logic_error("the field mediator needs the round's model");
    // The cards' parallax is used if it also offers the IFieldParallax interface. If it doesn't, a
    // separately mapped one is tried. Parallax is optional, so its uses check for null.
    if (injector.hasMapping<ICardsParallax>())
        parallax_ = std::dynamic_pointer_cast<IFieldParallax>(injector.tryGetInstance<ICardsParallax>());
    if (!parallax_) parallax_ = injector.tryGetInstance<IFieldParallax>();
    world_ = injector.tryGetInstance<GameExternalWorldService>();
    learning_ = injector.tryGetInstance<IFieldLearning>();
    if (!learning_) learning_ = runLearning();
    auto services = injector.tryGetInstance<GameModuleServices>();
    timers_ = ViewEnv::timers();
    if (!timers_ && services && services->timers) {
        // The views' timed steps run on the round's timers while none are installed.
        timers_ = services->timers;
        ViewEnv::setTimers(timers_);
        // Remembered so that destroy() takes back only timers that this mediator put in place.
        installedTimers_ = true;
    }
    // The sequences, the hints and the delayed hurricane start all use `*timers_` or `timers_->`
    // without a check, so a missing one is refused here.
    if (!timers_) throw std::logic_error("the field mediator needs the round's timers");
    if (services) purchaseOverlay_ = services->purchaseOverlayAvailable;
}

GameFieldMediator::~GameFieldMediator() { destroy(); }

// Wiring --------------------------------------------------------------------------

void GameFieldMediator::listenBus(const std::string& type, std::function<void(runtime::Event&)> handler, runtime::ListenerId* keep) {
    // The handlers capture a bare `this`. Locking the token before the call turns an event that
    // arrives after destroy() into a no-op. The wrapper holds it weakly, so a registered listener
    // can't keep the token alive.
    std::weak_ptr<bool> alive = alive_;
    const runtime::ListenerId id = dispatcher_->addEventListener(type, [alive, handler](runtime::Event& e) {
        if (alive.lock()) handler(e);
    });
    // A listener with `keep` can be removed on its own in the middle of a round, as the one-shot
    // stages need. The others are gathered in the list and removed together at teardown.
    if (keep) *keep = id;
    else busListeners_.push_back(id);
}

// The view's counterpart of listenBus(), with the same token and the same two ways of keeping the
// id. Bubbling events from child views, such as the effects' thunder, are caught here too.
void GameFieldMediator::listenView(const std::string& type, std::function<void(runtime::Event&)> handler, runtime::ListenerId* keep) {
    std::weak_ptr<bool> alive = alive_;
    const runtime::ListenerId id = view_->addEventListener(type, [alive, handler](runtime::Event& e) {
        if (alive.lock()) handler(e);
    });
    if (keep) *keep = id;
    else viewListeners_.push_back(id);
}

// Zero means "not listening". Clearing the id lets a stage drop its listener and destroy() call
// this again without removing anything twice.
void GameFieldMediator::unlistenBus(runtime::ListenerId& id) {
    if (id && dispatcher_) dispatcher_->removeEventListener(id);
    id = 0;
}

void GameFieldMediator::unlistenView(runtime::ListenerId& id) {
    if (id && view_) view_->removeEventListener(id);
    id = 0;
}

// The one way out to the bus for the events built here. Once destroy() has set its flag, events
// are dropped, including those raised by the teardown itself.
void GameFieldMediator::send(runtime::Event& event) {
    if (bus_ && !destroyed_) bus_->dispatch(event);
}

// Without installed sounds the field plays on silently.
void GameFieldMediator::play(const std::string& name) {
    if (auto* sounds = ViewEnv::sounds()) sounds->play(name);
}

// A view event goes to the bus in its bus form, with the same type and payload.
void GameFieldMediator::forward(const std::string& type) {
    listenView(type, [this](runtime::Event& e) {
        // The type of the event decides how its bus form is made: the Starling forms convert
        // themselves, a plain card click is rebuilt from its type, card id and bubbling flag, and
        // the rest are cloned. A payload type not named in this chain ends in the last branch,
        // where it has to be a GameViewEvent.
        if (auto* v = dynamic_cast<StarlingGameViewEvent*>(&e)) {
            GameViewEvent out = v->convert();
            send(out);
        } else if (auto* o = dynamic_cast<StarlingGameOverlayEvent*>(&e)) {
            GameOverlayEvent out = o->convert();
            send(out);
        } else if (auto* c = dynamic_cast<StarlingCardClickedEvent*>(&e)) {
            CardClickedEvent out = c->convert();
            send(out);
        } else if (auto* c = dynamic_cast<CardClickedEvent*>(&e)) {
            CardClickedEvent out(c->type(), c->cardId, c->bubbles());
            send(out);
        } else if (dynamic_cast<GameOverlayEvent*>(&e)) {
            // Already in its bus form: goes on as it is, its payload checked when it was built.
            auto copy = e.clone();
            send(*copy);
        } else {
            auto copy = runtime::eventAs<GameViewEvent>(e).clone();
            send(*copy);
        }
    });
}

void GameFieldMediator::initialize() {
    if (parallax_) view_->setParallax(parallax_->layers());
    sequences_ = std::make_unique<FunctionsSequenceManager>();
    // Only this stage is listened for at first. The later listeners are added when the level is
    // ready, so a start can't reach a view that has no cards yet.
    listenBus(GameModelEvent::LEVEL_PREPARED, [this](runtime::Event&) { onLevelPrepared(); }, &levelPrepared_);
    hurricaneCardSounds_ = {{CardKind::BonusHurricaneCard, FieldSounds::BONUS_CARD_HURRICANE},
                            {CardKind::BonusBlackHurricaneCard, FieldSounds::BONUS_CARD_BLACK_STORM},
                            {CardKind::BonusRedHurricaneCard, FieldSounds::BONUS_CARD_RED_STORM},
                            {CardKind::KeyHurricaneCard, FieldSounds::SPECIAL_CARD_KEY_APPEAR}};
    std::weak_ptr<bool> alive = alive_;
    // The hints get bare pointers to the view and the model. destroy() must therefore end the
    // hints before it releases those two.
    hints_ = std::make_unique<GameHintsManager>(
        view_.get(), model_.get(),
        [this, alive](runtime::Event& e) {
            if (alive.lock()) send(e);
        },
        *timers_);
}

void GameFieldMediator::onLevelPrepared() {
    if (destroyed_) return;
    // A one-shot stage: a second LEVEL_PREPARED would otherwise prepare the view again and double
    // the listeners added below.
    unlistenBus(levelPrepared_);
    view_->prepare(model_->cards(), model_->cardLayers(), model_->cardsInDeck(), model_->openedDeckCard());
    listenBus(LearningGameEvents::LEARNING_START, [this](runtime::Event&) { hints_->setLearning(true); });
    // START_GAME counts only from here on. Its id is kept so that the start animation can be run
    // just once.
    listenBus(ExternalEvent::START_GAME, [this](runtime::Event&) { showStartAnimation(); }, &startGame_);
    listenView(GameViewEvent::DECK_ANIMATION_ADD_CLOSED, [this](runtime::Event&) { onDeckAddClosed(); });
    listenView(GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE, [this](runtime::Event&) { onDeckAddClosedComplete(); });
    listenView(GameViewEvent::THUNDER_ANIMATION, [this](runtime::Event&) { play(FieldSounds::SPECIAL_CARD_THUNDER_BOLT); });
    listenView(CardsViewEvent::CARD_OPENED, [this](runtime::Event& e) { onCardsViewOpened(e); });
    // Sent last, so that a START_GAME given in direct answer finds its listener already in place.
    sendView(GameViewEvent::FIELD_PREPARED);
}

void GameFieldMediator::onCardsViewOpened(runtime::Event& event) {
    // The event may come in either of two forms. If it is neither, the id stays -1 and the check
    // below ends the method, as it does for an id of 0.
    int64_t id = -1;
    if (auto* e = dynamic_cast<CardsViewEvent*>(&event)) id = e->cardId;
    else if (auto* s = dynamic_cast<StarlingCardsViewEvent*>(&event)) id = s->cardId;
    if (id <= 0) return;
    // An id the model doesn't know gives a null card and no sound.
    if (CardPtr card = model_->getCard(uint32_t(id)); card && card->isSpecial()) play(FieldSounds::SPECIAL_CARD_OPENING);
}

void GameFieldMediator::showStartAnimation() {
    unlistenBus(startGame_);
    // Both listeners are in place before the animation starts, so neither its end nor a quick game
    // start can be missed.
    listenBus(GameModelEvent::GAME_STARTED, [this](runtime::Event&) { onGameStarted(); }, &gameStarted_);
    listenView(GameViewEvent::START_ANIMATION_FINISHED, [this](runtime::Event&) { onStartAnimationFinished(); }, &startFinished_);
    view_->showStartAnimation();
    play(FieldSounds::CARDS_LAYOUT);
}

// The parallax starts only when the layout animation is over, and the view's notice is then passed
// on.
void GameFieldMediator::onStartAnimationFinished() {
    startParallax();
    sendView(GameViewEvent::START_ANIMATION_FINISHED);
}

// Opens the round for play. Both listeners of the start stage are dropped first, then the mouse is
// enabled and the round's own listeners are added. Nothing clicked before this point is forwarded
// to the bus.
void GameFieldMediator::onGameStarted() {
    unlistenBus(gameStarted_);
    unlistenView(startFinished_);
    view_->enableMouse();
    // These view events mean something to the round's logic, so they go on to the bus. Events that
    // only need a sound or a change in the view are handled by their own listeners instead.
    for (const char* type : std::initializer_list<const char*>{
             GameViewEvent::DECK_CLICKED, GameViewEvent::DECK_OPENED_CARD_CLICKED, GameViewEvent::LOCKED_DECK_CLICKED,
             GameViewEvent::SHAKE_BACKGROUND, GameViewEvent::LUCKY_CARD_GAINED, CardClickedEvent::CARD_CLICKED,
             GameOverlayEvent::SHOW_TITLE_TEXT, GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT,
             GameViewEvent::SURPLUS_ANIMATION_SHOWN, GameViewEvent::GOOD_GAME_BONUS_SHOWN, GameViewEvent::CARD_ACTION_SHOWN,
             GameViewEvent::LOCK_UNDO, GameViewEvent::UNLOCK_UNDO})
        forward(type);
    listenView(GameViewEvent::KEY_HURRICANE_STEP, [this](runtime::Event&) { play(FieldSounds::SPECIAL_CARD_KEY_ACTIVATE); });
    // The main entry during play: the model's finished actions arrive here as a list and are
    // replayed for the player.
    listenBus(GameModelActionEvent::ACTIONS_PERFORMED, [this](runtime::Event& e) {
        onActionsPerformed(runtime::eventAs<GameModelActionEvent>(e).actions);
    });
    listenBus(GameModelEvent::GAME_END, [this](runtime::Event&) { view_->lockAll(); });
    listenBus(GameModelEvent::LOCK_DECK, [this](runtime::Event&) { view_->lockDeck(true); });
    listenBus(GameModelEvent::UNLOCK_DECK, [this](runtime::Event&) { view_->lockDeck(false); });
    listenBus(GameModelEvent::LOCK_FIELD, [this](runtime::Event&) { view_->lockField(true); });
    listenBus(GameModelEvent::UNLOCK_FIELD, [this](runtime::Event&) { view_->lockField(false); });
    listenBus(GameModelEvent::GAME_WON, [this](runtime::Event& e) { onGameWonLoose(e); });
    listenBus(GameModelEvent::GAME_LOOSE, [this](runtime::Event& e) { onGameWonLoose(e); });
    // Success and failure both lead to the same unlock, so a purchase that fails gives the field
    // back to the player as well.
    listenBus(WildCardManagerEvent::START_PURCHASE, [this](runtime::Event&) { onWildLock(); });
    listenBus(WildCardManagerEvent::PURCHASE_SUCCESS, [this](runtime::Event&) { onWildUnlock(); });
    listenBus(WildCardManagerEvent::PURCHASE_FAILED, [this](runtime::Event&) { onWildUnlock(); });
    listenBus(GameViewEvent::SHOW_HINTS, [this](runtime::Event&) { onShowHints(); });
    listenBus(GameOverlayEvent::RESTRICT_HINTS, [this](runtime::Event&) { hints_->restrict(); });
    listenBus(GameOverlayEvent::ALLOW_HINTS, [this](runtime::Event&) { hints_->allow(); });
}

// The lock and the unlock test the same flag, which is set once in the constructor, so they stay
// paired. Without a purchase overlay neither touches the view.
void GameFieldMediator::onWildLock() {
    if (!purchaseOverlay_) return;
    view_->lockDeck(true);
    view_->lockField(true);
}

void GameFieldMediator::onWildUnlock() {
    if (!purchaseOverlay_) return;
    view_->lockDeck(false);
    view_->lockField(false);
}

void GameFieldMediator::onShowHints() {
    if (hints_) hints_->show();
}

void GameFieldMediator::setExitAvailable(bool value) {
    if (world_) world_->setExitAvailable(value);
}

void GameFieldMediator::startParallax() {
    if (parallax_) parallax_->start();
}

void GameFieldMediator::stopParallax() {
    if (parallax_) parallax_->stop();
}

// Playback ------------------------------------------------------------------------

void GameFieldMediator::onActionsPerformed(const ActionList& actions) {
    if (destroyed_) return;
    // Input stays locked while the list is replayed. The last function added to the sequence below
    // lifts the lock, so an empty list does no more than lock and unlock.
    view_->lockAll();
    auto sequence = FunctionsSequence::create(*timers_, ACTIONS_GAP_MS);
    std::weak_ptr<bool> alive = alive_;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ActionPtr action = actions[i];
        // A step that waits holds the sequence until its `done` is called; the others are paced by
        // the gap alone. For the list use card, hurricane, open deck card, the first doesn't wait,
        // the second does because its own sub-actions must finish, and the third does because it
        // is the last.
        const bool waits =
            i + 1 == actions.size() || (action && std::holds_alternative<const UseHurricaneCardAction*>(action->record()));
        if (waits)
            sequence->addFunction([this, alive, action](FunctionsSequence::Done done) {
                if (alive.lock()) performAction(action, std::move(done));
            }, FunctionsSequence::waitCallback);
        else
            sequence->addFunction([this, alive, action] {
                if (alive.lock()) performAction(action, nullptr);
            });
    }
    // Added after the actions, so that it runs once the last of them has reported its end.
    sequence->addFunction([this, alive] {
        if (alive.lock() && view_) view_->unlockAll();
    });
    // The manager holds the sequence from here on, which lets destroy() stop a replay halfway.
    sequences_->add(sequence);
    sequences_->start();
}

// Shows one action and settles who reports its end. A branch that returns true has taken over
// `done` and calls it when its animation is over; one that returns false leaves that to the last
// line, which calls it at once. `done` is empty for steps nobody waits for, so it is tested before
// use. Hurricane sub-actions come through here as well.
void GameFieldMediator::performAction(const ActionPtr& action, Done done) {
    if (destroyed_ || !action) return;
    // A hint on the screen belongs to the position before the action, so it is hidden before
    // anything changes.
    sendOverlay(GameOverlayEvent::HIDE_HINTS);
    // Over the closed set of records: a new kind fails to compile here until it is placed.
    const bool finished = std::visit(
        Overloaded{
            [&](const UseCardAction* a) {
                performUseCardAction(*a);
                // Reports the action to the hints after the view has been told of it. Wrong cards
                // and pauses don't report one.
                hints_->onTrigger();
                return false;
            },
            [&](const UseWildCardAction* a) {
                performUseCardAction(*a);
                hints_->onTrigger();
                return false;
            },
            [&](const UseLuckyCardAction* a) {
                // `done` is moved away here, so this branch has to return true; the line after the
                // visit would find it empty.
                performLuckyCardAction(*a, std::move(done));
                hints_->onTrigger();
                return true;
            },
            [&](const WrongCardAction* a) {
                play(FieldSounds::CARD_SHAKE_SFX);
                view_->showWrongCard(a->card());
                return false;
            },
            [&](const UseHurricaneCardAction* a) {
                performUseHurricaneCardAction(*a, std::move(done));
                hints_->onTrigger();
                return true;
            },
            [&](const OpenNextDeckCardAction* a) {
                onCardOpened(a->missedCards());
                hints_->onTrigger();
                return false;
            },
            [&](const OpenWildCardAction*) {
                hints_->hide();
                // The record gives a const pointer, but completion handlers must be added to the
                // action. It is therefore taken from the shared action itself, and the cast holds
                // because the visit has already settled its type.
                performOpenWildCard(*std::static_pointer_cast<OpenWildCardAction>(action));
                return false;
            },
            [&](const UndoUseCardAction* a) {
                performUndoUseCard(*a);
                play(FieldSounds::UNDO_SFX);
                learning_->undoLearningShown();
                hints_->onTrigger();
                return false;
            },
            [&](const UndoOpenNextDeckCardAction*) {
                // Undoing an opened card needs nothing from the record: the model already holds
                // the restored deck, and the view is set from it.
                view_->openDeckCard(model_->cardsInDeck(), model_->openedDeckCard());
                play(FieldSounds::UNDO_SFX);
                learning_->undoLearningShown();
                hints_->onTrigger();
                return false;
            },
            [&](const AddCardsAction* a) {
                performAddCards(*a);
                hints_->onTrigger();
                return false;
            },
            [&](const RemoveDeckCardAction*) {
                view_->removeDeckCard(model_->cardsInDeck());
                hints_->onTrigger();
                return false;
            },
            [&](const UseBoosterAction* a) {
                applyBooster(*a);
                hints_->onTrigger();
                return false;
            },
            [&](const ApplyGameBonusAction* a) {
                playGameBonusAnimation(*a);
                hints_->onTrigger();
                return false;
            },
            [&](const GamePauseAction*) {
                onPause();
                return false;
            },
            [&](const GameUnPauseAction*) {
                onUnPause();
                return false;
            },
            // The field has nothing to show for these.
            [&](const GameStartAction*) { return false; },
            [&](const PlayOnAction*) { return false; },
            [&](const GameEndAction*) { return false; },
        },
        action->record());
    if (finished) return;  // the animation calls `done` when it ends
    if (done) done();
}

// Tells the streak meter about one step. The meter data is copied into the event, so it doesn't
// depend on the action's lifetime. `position` is null when the view had no place for the card.
void GameFieldMediator::streakUpdate(const GameCardAction& step, const std::shared_ptr<const ViewComponentData>& position) {
    StreakMeterEvent event(StreakMeterEvent::UPDATE, std::make_shared<StreakMeterData>(step.streakMeterData()), step.streakBonus(),
                           position);
    send(event);
}

void GameFieldMediator::performUseCardAction(const UseCardAction& action) {
    const auto& steps = action.cardActions();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const GameCardAction& step = *steps[i];
        const CardPtr& card = step.card();
        if (!card) continue;
        std::shared_ptr<const ViewComponentData> position;
        // Read before updateCard() and the removals below, while the card still has its place on
        // the field. The streak event needs it afterwards.
        if (auto places = view_->cardsPositions({card}); !places.empty())
            position = std::make_shared<const ViewComponentData>(places.front());
        view_->updateCard(card);
        // With a booster the card goes only after a title has been shown. applyBoosterOnCard()
        // sends the streak update from its callback, so the rest of the loop is skipped to avoid a
        // second update and a card sound that comes too early.
        if (action.interactWithBooster()) {
            applyBoosterOnCard(step, position);
            continue;
        }
        if (step.doesCardRemoved()) {
            // The order of the tests decides: a bomb is always handled as a timer card, even as
            // the first step. Otherwise only step 0 can fly to the deck, and only if the action
            // says so. With two removed cards and DECK_UPDATE_TYPE_CARD_1_MOVED, the first moves
            // to the deck and the second simply leaves the field.
            if (isA<BombCard>(card)) {
                play(FieldSounds::BOMB_REMOVE);
                view_->unlockTimerCard(card, step.unlockedCards());
            } else if (i == 0 && action.deckUpdateType() == UseCardAction::DECK_UPDATE_TYPE_CARD_1_MOVED) {
                view_->moveFieldCardToDeck(card, step.unlockedCards(), step.score(), step.streak(), nullptr, step.uid());
            } else {
                view_->removeCard(card, step.unlockedCards(), step.score(), step.streak(), step.uid());
            }
        } else if (isA<SealedCard>(card)) {
            play(FieldSounds::SEALED_CARD_REMOVE);
            view_->unlockSealedCard(card, step.score(), step.streak(), step.uid());
        } else if (isA<LockedCard>(card)) {
            view_->unlockLockedCard(card, step.score(), step.streak(), step.uid());
        }
        if (!isA<PairedCard>(card)) play(FieldSounds::getCardSound(step.streak()));
        streakUpdate(step, position);
    }
    // In these cases the opened deck card has changed without a field card flying there, so it is
    // set from the model once the steps are shown.
    if (action.deckUpdateType() == UseCardAction::DECK_UPDATE_TYPE_LISTED ||
        action.deckUpdateType() == UseCardAction::DECK_UPDATE_TYPE_LISTED_BACK)
        view_->openDeckCard(model_->cardsInDeck(), model_->openedDeckCard(), nullptr, true);
}

// Shows the card that now lies open on the deck. It serves ordinary deck turns, wild cards and
// cards given by a game bonus; the last two pass an empty list, because no turn was missed. The
// card itself is read from the model, not passed in. Bonus cards get an overlay on top of this,
// and until it closes the hints and the exit are held back.
void GameFieldMediator::onCardOpened(const std::vector<CardPtr>& missed) {
    view_->showMissedTurns(missed);
    if (!missed.empty()) {
        play(FieldSounds::CARD_SHAKE_SFX);
        sendView(GameViewEvent::MISSED_CARDS);
    } else {
        play(FieldSounds::CARD_TURN_SFX);
    }
    const CardPtr card = model_->openedDeckCard();
    // With no opened card there is nothing to turn, and returning here comes before the lock
    // below, which only the turning animation's callback would lift.
    if (!card) return;
    const std::string type = card->toString();
    const bool bonus = card->isBonus();
    // Only bonus cards have lessons and spotlights; the records of other types are never read.
    const bool showTutorial = bonus && !learning_->isBonusCardLearningPassed(type) && card->kind() != CardKind::KeyHurricaneCard;
    // The spotlight appears for counts 0, 1 and 2, so a type gets it three times and then no more.
    const bool showSelection = bonus && learning_->bonusCardSelectionShownCount(type) < 3;
    // The lesson is recorded before the overlay opens, whereas the spotlight is counted in the
    // overlay's callback. A round torn down in between keeps the first record but not the second.
    if (showTutorial) learning_->bonusCardLearningShown(type);
    view_->lockAll();
    const bool key = card->kind() == CardKind::KeyHurricaneCard;
    std::weak_ptr<bool> alive = alive_;
    view_->openDeckCard(model_->cardsInDeck(), card, [this, alive, key] {
        if (!alive.lock() || destroyed_) return;
        // The key hurricane isn't left for the player to click: once it has turned, the same event
        // as a click on the opened deck card is sent for it.
        if (key) sendView(GameViewEvent::DECK_OPENED_CARD_CLICKED);
        view_->unlockAll();
    }, true);
    if (!bonus) return;
    // Undone in the overlay's callback below, together with the exit. Both must be given back
    // there, or the round would go on without hints and without a way out.
    hints_->restrict();
    setExitAvailable(false);
    const bool golden = card->kind() == CardKind::BonusGoldenCard;
    view_->showBonusCardOverlay(card, showTutorial, showSelection, [this, alive, golden, showTutorial, showSelection, type] {
        if (!alive.lock() || destroyed_) return;
        hints_->allow();
        setExitAvailable(true);
        // For a golden card the hints are shown as soon as its lesson or spotlight closes. They
        // have to be allowed first, which is why this comes after allow().
        if (golden && (showTutorial || showSelection)) hints_->show();
        if (showSelection) learning_->bonusCardSelectionShown(type);
    });
}

void GameFieldMediator::performOpenWildCard(OpenWildCardAction& action) {
    // The lock lasts until the completion handlers run. They turn up the card through
    // onCardOpened() with no missed cards, report the action to the hints and lift the lock.
    view_->lockAll();
    std::weak_ptr<bool> alive = alive_;
    action.addCompleteHandler([this, alive] {
        if (alive.lock() && !destroyed_) onCardOpened({});
    });
    action.addCompleteHandler([this, alive] {
        if (alive.lock() && !destroyed_) hints_->onTrigger();
    });
    action.addCompleteHandler([this, alive] {
        if (alive.lock() && !destroyed_) view_->unlockAll();
    });
    action.setTarget(view_->deckOpenedCardPosition());
}

// Reverses a played card in two moves: the card leaves the deck for the field, and the one that
// was open before it is set again from the model.
void GameFieldMediator::performUndoUseCard(const UndoUseCardAction& action) {
    view_->moveDeckCardToField(action.card(), action.lockedCards());
    const CardPtr opened = model_->openedDeckCard();
    // The sound is only for these bonus cards coming back to the top of the deck; for other cards
    // just the undo sound of performAction() is heard.
    if (opened && (isA<BonusHurricaneCard>(opened) || opened->kind() == CardKind::BonusFlowerCard ||
                   opened->kind() == CardKind::BonusGoldenCard))
        play(FieldSounds::BONUS_CARD_FOUND_SFX);
    // Comes after the move, so the returning card is taken from the deck before the earlier one is
    // put in its place.
    view_->openDeckCard(model_->cardsInDeck(), opened);
}

void GameFieldMediator::performAddCards(const AddCardsAction& action) {
    if (!action.isFlowerCard()) {
        play(FieldSounds::BONUS_CARD_FLOWER_VORTEX);
        view_->showFlowerBlossomAnimation(model_->cardsInDeck(), model_->openedDeckCard());
    } else {
        view_->addDeckCards(model_->cardsInDeck());
    }
}

void GameFieldMediator::onPause() {
    hints_->pause();
    // Pauses are counted because they can overlap. After two pauses, one unpause brings the count
    // from 2 to 1 and the parallax stays stopped; the second brings it to 0 and starts it.
    ++parallaxLockCounter_;
    stopParallax();
}

void GameFieldMediator::onUnPause() {
    hints_->unpause();
    --parallaxLockCounter_;
    if (parallaxLockCounter_ <= 0) {
        // An unpause without a pause would leave -1, and the next pause would then reach only 0.
        // Resetting to 0 keeps later pairs in step.
        parallaxLockCounter_ = 0;
        startParallax();
    }
}

// Deck-layout sounds: the start sound, then its loop while backs still fly.
void GameFieldMediator::onDeckAddClosed() {
    auto* sounds = ViewEnv::sounds();
    if (!sounds) return;
    // Set before play(), so that the callback finds the state even if it comes at once.
    deckSound_ = DeckSound::Start;
    std::weak_ptr<bool> alive = alive_;
    const IFieldSounds::Channel start = sounds->play(FieldSounds::DECK_LAYOUT_START, [this, alive] {
        // The start sound may end after the last back has landed. The state is then no longer
        // Start, and no loop is begun that nothing would stop.
        if (!alive.lock() || destroyed_ || deckSound_ != DeckSound::Start) return;
        if (auto* s = ViewEnv::sounds()) {
            deckSoundLoop_ = s->startLoop(FieldSounds::DECK_LAYOUT_LOOP);
            // A loop id of 0 means no loop was started, so there will be none to stop.
            deckSound_ = deckSoundLoop_ ? DeckSound::Loop : DeckSound::None;
        }
    });
    // Nothing played (effects off): no loop can follow.
    if (!start && deckSound_ == DeckSound::Start) deckSound_ = DeckSound::None;
}

void GameFieldMediator::onDeckAddClosedComplete() {
    auto* sounds = ViewEnv::sounds();
    // Only a running loop is stopped. If the start sound is still playing, the change to None
    // below is enough, because its callback then starts nothing.
    if (deckSound_ == DeckSound::Loop && sounds) sounds->stopLoop(deckSoundLoop_, false);
    deckSoundLoop_ = 0;
    deckSound_ = DeckSound::None;
    play(FieldSounds::DECK_LAYOUT_STOP);
}

// Bonuses, boosters, hurricanes, the lucky card and the end ------------------------

void GameFieldMediator::playGameBonusAnimation(const ApplyGameBonusAction& action) {
    std::weak_ptr<bool> alive = alive_;
    // A bonus that gives a card: the overlay flies it to the deck's open place, and only its
    // callback shows it as opened there. Hints and input are held from now until then.
    if (action.card()) {
        hints_->restrict();
        view_->lockAll();
        GameBonusAnimationData data;
        data.bonus = action.bonus();
        data.to = view_->deckOpenedCardPosition();
        data.callback = [this, alive](const GameBonusAnimationData::Backs&, const std::shared_ptr<display::DisplayObjectContainer>&) {
            if (!alive.lock() || destroyed_) return;
            hints_->allow();
            onCardOpened({});
            view_->unlockAll();
        };
        sendOverlay(GameOverlayEvent::PLAY_GAME_BONUS_ANIMATION, data);
    } else if (action.addCards()) {
        // Cards bought to play on are added straight away, without the overlay's animation.
        if (action.from() == ApplyGameBonusAction::FROM_PLAY_ON) {
            view_->addDeckCards(model_->cardsInDeck());
            return;
        }
        GameBonusAnimationData data;
        data.bonus = action.bonus();
        // The added cards fly to the end of the deck. The overlay then hands over the card backs
        // and their container, and the view takes them into the deck from there.
        data.to = view_->deckLastCardPosition();
        data.callback = [this, alive](const GameBonusAnimationData::Backs& backs,
                                      const std::shared_ptr<display::DisplayObjectContainer>& container) {
            if (!alive.lock() || destroyed_) return;
            view_->addDeckCardsFromSM(backs, container);
        };
        sendOverlay(GameOverlayEvent::PLAY_GAME_BONUS_ANIMATION, data);
    }
}

// Shows a booster's title and lets its effect begin when the title reports back. The effect is
// chosen by the booster's id and kept in `then`; an id not listed leaves it empty, and only the
// title is shown. An id for which the factory makes no booster does nothing.
void GameFieldMediator::applyBooster(const UseBoosterAction& action) {
    BoosterPtr booster = BoostersFactory::createBooster(action.booster());
    if (!booster) return;
    std::weak_ptr<bool> alive = alive_;
    std::function<void()> then;
    const std::string& id = action.booster();
    if (id == MagicEyeBooster::NAME) {
        hints_->restrict();
        // These small functions capture a bare `this` without a token of their own. They are
        // called only from the title's callback, which checks it first.
        then = [this] {
            hints_->setMagicEye(true);
            hints_->allow();
        };
    } else if (id == FlipOverBooster::NAME) {
        then = [this] { view_->upturnAllCards(); };
    } else if (id == StreakMultiplierBooster::NAME) {
        then = [this] { sendView(GameViewEvent::SHOW_STREAK_MULTIPLIER); };
    } else if (id == TimeBooster::NAME) {
        then = [this] { sendView(GameViewEvent::SHOW_ADD_TIME); };
    }
    // `then` is called from the title's callback alone, so a booster without an immediate title
    // ends here and its `then` is dropped.
    if (!booster->showTitleImmediately()) return;
    TitleTextData data;
    data.text = loc(booster->presentationName());
    data.sound = FieldSounds::BOOSTER_USED_SFX;
    data.callback = [this, alive, then] {
        if (!alive.lock() || destroyed_) return;
        if (then) then();
    };
    sendOverlay(GameOverlayEvent::SHOW_TITLE_TEXT, data);
}

void GameFieldMediator::applyBoosterOnCard(const GameCardAction& step,
                                           const std::shared_ptr<const ViewComponentData>& position) {
    // Not checked for null here: performUseCardAction() skips steps without a card, and any new
    // caller must do the same.
    const CardPtr card = step.card();
    std::string key, sound;
    // Only bombs and sealed cards have a removal sound of their own. For the others `sound` stays
    // empty and just the title's sound is heard; a kind not listed also gets an empty text.
    switch (card->kind()) {
        case CardKind::BombCard: key = "booster_title_TimerCardRemover"; sound = FieldSounds::BOMB_REMOVE; break;
        case CardKind::SealedCard: key = "booster_title_SealedCardRemover"; sound = FieldSounds::SEALED_CARD_REMOVE; break;
        case CardKind::HunterCard:
        case CardKind::VictimCard: key = "booster_title_HunterVictimCardRemover"; break;
        case CardKind::RemoverCard: key = "booster_title_RemoverCardRemover"; break;
        case CardKind::LockedCard: key = "booster_title_LockedCardRemover"; break;
        default: break;
    }
    view_->lockAll();
    std::weak_ptr<bool> alive = alive_;
    // The callback runs when the title ends, perhaps long after this step. It therefore takes
    // copies of the step's values and no reference to the step.
    const std::vector<uint32_t> unlocked = step.unlockedCards();
    const uint32_t score = step.score(), streak = step.streak(), uid = step.uid();
    const StreakMeterData streakData = step.streakMeterData();
    const uint32_t streakBonus = step.streakBonus();
    TitleTextData data;
    data.text = key.empty() ? std::string() : loc(key);
    data.sound = FieldSounds::BOOSTER_USED_SFX;
    // Unlocks first, then removes the card's special part, and only then sends the streak update
    // that performUseCardAction() left out, with the place noted before the card changed.
    data.callback = [this, alive, card, sound, unlocked, score, streak, uid, streakData, streakBonus, position] {
        if (!alive.lock() || destroyed_) return;
        view_->unlockAll();
        if (!sound.empty()) play(sound);
        view_->unlockSpecialCardByBooster(card, unlocked, score, streak, uid);
        StreakMeterEvent event(StreakMeterEvent::UPDATE, std::make_shared<StreakMeterData>(streakData), streakBonus, position);
        send(event);
    };
    sendOverlay(GameOverlayEvent::SHOW_TITLE_TEXT, data);
}

// Plays a hurricane: a start animation, then its sub-actions one by one, then the end. The
// sub-actions run in a sequence of their own, which a timer starts after HURRICANE_START_MS. The
// outer sequence waits all that time, because `done` is called only by the last function of this
// inner one.
void GameFieldMediator::performUseHurricaneCardAction(const UseHurricaneCardAction& action, Done done) {
    const CardPtr card = action.bonusCard();
    hints_->restrict();
    view_->startHurricaneAnimation(card);
    const bool key = card && card->kind() == CardKind::KeyHurricaneCard;
    if (card)
        if (auto it = hurricaneCardSounds_.find(card->kind()); it != hurricaneCardSounds_.end()) play(it->second);
    // The key hurricane has no wind loop; its steps are heard through KEY_HURRICANE_STEP instead.
    if (!key)
        if (auto* sounds = ViewEnv::sounds()) hurricaneSoundLoop_ = sounds->startLoop(FieldSounds::BONUS_CARD_HURRICANE_LOOP);
    auto sub = FunctionsSequence::create(*timers_, key ? KEY_HURRICANE_GAP_MS : HURRICANE_GAP_MS);
    const ActionList& subs = action.subCardActions();
    // A key hurricane with at least two sub-actions is prepared by the view. With one or none, as
    // with the other hurricanes, the bonus card is simply taken off the deck.
    if (key && subs.size() > 1) view_->prepareKeyHurricane();
    else view_->removeBonusDeckCard();
    std::weak_ptr<bool> alive = alive_;
    // The sub-actions get no `done`: the gap of the inner sequence paces them, and the end is
    // reported once for the whole hurricane.
    for (const ActionPtr& record : subs)
        sub->addFunction([this, alive, record] {
            if (alive.lock() && !destroyed_) performAction(record, nullptr);
        });
    std::weak_ptr<FunctionsSequence> weakSub = sub;
    sub->addFunction([this, alive, done] {
        if (!alive.lock() || destroyed_) return;
        view_->stopHurricaneAnimation();
        if (hurricaneSoundLoop_) {
            if (auto* sounds = ViewEnv::sounds()) sounds->stopLoop(hurricaneSoundLoop_, true);
            // Zeroed once stopped, so that destroy() doesn't stop the same loop again.
            hurricaneSoundLoop_ = 0;
        }
        hints_->allow();
        if (done) done();
    });
    // This list is what keeps the sequence alive until the timer fires, since the timer holds it
    // only weakly. destroy() ends the sequences and clears the timers through the two lists.
    hurricanes_.push_back(sub);
    const runtime::TimerId timer = timers_->setTimeout([this, alive, weakSub] {
        if (!alive.lock() || destroyed_) return;
        if (auto s = weakSub.lock()) s->start();
    }, HURRICANE_START_MS);
    hurricaneStarts_.push_back(timer);
}

void GameFieldMediator::performLuckyCardAction(const UseLuckyCardAction& action, Done done) {
    const auto& steps = action.cardActions();
    // performAction() has handed over `done` and won't call it, so it must be called here even
    // when there is no card to show. Otherwise the replay would stop and the view stay locked.
    if (steps.empty() || !steps.front()->card()) {
        if (done) done();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    view_->showLuckyCard(steps.front()->card(), steps.front()->unlockedCards(), [alive, done] {
        if (alive.lock() && done) done();
    });
}

// Serves both the won and the lost round: the outcome is read from the end action, not from the
// event's type. A bomb comes first, then a win; anything else, including an event without an end
// action, plays the ordinary loss. The locks, the hints and the exit held back here aren't
// released in this method.
void GameFieldMediator::onGameWonLoose(runtime::Event& event) {
    auto* e = dynamic_cast<GameModelEvent*>(&event);
    std::shared_ptr<GameEndAction> end = e ? e->gameEndAction : nullptr;
    setExitAvailable(false);
    view_->lockDeck(true);
    view_->lockField(true);
    hints_->restrict();
    std::weak_ptr<bool> alive = alive_;
    // Both losing animations end with this. The winning path doesn't use it: there the last step
    // is the overlay event of `winGirl`.
    auto complete = [this, alive] {
        if (alive.lock() && !destroyed_) sendView(GameViewEvent::GAME_COMPLETE);
    };
    auto winGirl = [this, alive] {
        if (alive.lock() && !destroyed_) sendOverlay(GameOverlayEvent::SHOW_END_GAME_WIN_GIRL);
    };
    if (end && end->bombCard()) {
        view_->showLooseOnBomb(end->bombCard(), complete);
    } else if (end && end->win()) {
        // The bonus is signed, so it is tested before the cast: a negative one would turn into a
        // huge unsigned number. With a bonus of 0 the step is skipped and the overlay follows the
        // surpluses directly.
        const int32_t bonus = end->goodGameBonus();
        view_->showSurpluses(end->surpluses(), [this, alive, bonus, winGirl] {
            if (!alive.lock() || destroyed_) return;
            if (bonus > 0) view_->showGoodGame(uint32_t(bonus), winGirl);
            else winGirl();
        });
    } else {
        view_->showLooseAnimation(complete);
    }
}

// Teardown ------------------------------------------------------------------------

void GameFieldMediator::destroy() {
    // Called from the destructor and possibly earlier by the owner, so the second call must do
    // nothing: the pointers below are already released by then.
    if (destroyed_) return;
    // Set before anything is taken down, so that send() drops whatever the hints or sequences
    // raise while they end.
    destroyed_ = true;
    if (dispatcher_) {
        for (auto id : busListeners_) dispatcher_->removeEventListener(id);
        // These ids were kept out of the list. Those whose stage has passed are 0 already and are
        // skipped.
        for (auto* id : {&levelPrepared_, &startGame_, &gameStarted_}) unlistenBus(*id);
    }
    busListeners_.clear();
    if (view_) {
        for (auto id : viewListeners_) view_->removeEventListener(id);
        unlistenView(startFinished_);
    }
    viewListeners_.clear();
    // Ended while the view and the model still exist, because the hints work on bare pointers to
    // both.
    if (hints_) hints_->destroy();
    if (sequences_) sequences_->destroy();
    // Stops hurricanes under way. Those still waiting for their start are stopped by clearing
    // their timers just below.
    for (auto& sub : hurricanes_) sub->destroy();
    hurricanes_.clear();
    if (timers_)
        for (auto id : hurricaneStarts_) timers_->clear(id);
    hurricaneStarts_.clear();
    // Loops don't end by themselves, so those still running are stopped here; after this their ids
    // are forgotten.
    if (auto* sounds = ViewEnv::sounds()) {
        if (hurricaneSoundLoop_) sounds->stopLoop(hurricaneSoundLoop_, false);
        if (deckSound_ == DeckSound::Loop && deckSoundLoop_) sounds->stopLoop(deckSoundLoop_, false);
    }
    hurricaneSoundLoop_ = deckSoundLoop_ = 0;
    deckSound_ = DeckSound::None;
    // The timers are withdrawn only if they are still the ones installed here. If others have been
    // set since, they stay.
    if (installedTimers_ && ViewEnv::timers() == timers_) ViewEnv::setTimers(nullptr);
    installedTimers_ = false;
    // From here on no weak copy of the token locks, so callbacks still held by the view, the
    // sounds or the overlay do nothing. It goes before the view is released, in case that release
    // triggers some of them.
    alive_.reset();
    view_.reset();
    model_.reset();
    parallax_.reset();
    world_.reset();
    hints_.reset();
    sequences_.reset();
}

// The mediator's constructor asks the injector for the GameFieldView, the IRoundBus and the event
// dispatcher, so these must be available when the map creates one.
void mapFieldMediators(mvc::MediatorMap& map) { map.map<GameFieldView, GameFieldMediator>(); }

}  // namespace game
