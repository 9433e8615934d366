/*
 * Connects the round's events to the overlay view: it listens on the dispatcher, turns payloads
 * into view calls, and reports on the bus when the view has finished. initialize sets up the
 * listeners and destroy takes them down. Lessons pause the round while they show, titles wait in a
 * queue, and a learning text may carry a time limit. Callbacks handed to the view can outlast the
 * mediator, so those that need it first check a weak reference to alive_.
 */
#include "game_view/overlay/GameOverlayMediator.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/no_turns/PlayOnBonuses.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/module/GameFacade.h"
#include "game_management/module/GameModuleServices.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/ViewEnv.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/field/GameHintsManager.h"
#include "game_management/module/outside/OutsideServices.h"

namespace game {

// The model, the services and the parallax are optional and may stay null, so later code checks
// them before use.
GameOverlayMediator::GameOverlayMediator(mvc::Injector& injector)
    : view_(injector.getInstance<GameOverlayView>()),
      model_(injector.tryGetInstance<GameModel>()),
      bus_(injector.getInstance<IRoundBus>()),
      dispatcher_(injector.getInstance<runtime::EventDispatcher>()),
      services_(injector.tryGetInstance<GameModuleServices>()) {
    if (injector.hasMapping<ICardsParallax>()) parallax_ = injector.tryGetInstance<ICardsParallax>();
}

// The id is kept so that destroy can remove the listener. That is why handlers may use view_
// without a check: none is left on the dispatcher once view_ is released.
void GameOverlayMediator::listen(const std::string& type, std::function<void(runtime::Event&)> handler) {
    listeners_.push_back(dispatcher_->addEventListener(type, std::move(handler)));
}

// Events go out on the bus, while listening happens on the dispatcher. After destroy nothing more
// is sent, even from a callback that is still running.
void GameOverlayMediator::send(runtime::Event&& event) {
    if (!destroyed_ && bus_) bus_->dispatch(event);
}

// The view's own player comes first; the module's is used only when the view has none. An empty
// name plays nothing, so titles without a sound need no check of their own.
void GameOverlayMediator::playSound(const std::string& name) const {
    if (name.empty()) return;
    if (view_ && view_->services()->playSound)
        view_->services()->playSound(name);
    else if (services_ && services_->playSound)
        services_->playSound(name);
}

void GameOverlayMediator::initialize() {
    // The field's layers move with the device; the hint markers with them.
    if (auto field = std::dynamic_pointer_cast<IFieldParallax>(parallax_)) view_->setParallax(field->layers());
    listen(GameOverlayEvent::SHOW_HINTS, [this](runtime::Event& e) {
        const ShowHintsData& hints = e.payload(GameOverlayEvent::SHOW_HINTS);
        view_->showHints(hints.targetCards, hints.baseCards);
    });
    listen(GameOverlayEvent::HIDE_HINTS, [this](runtime::Event&) { view_->hideHints(); });
    listen(GameOverlayEvent::SHOW_LEARNING_TEXT,
           [this](runtime::Event& e) { onShowLearningText(e.payload(GameOverlayEvent::SHOW_LEARNING_TEXT)); });
    listen(GameOverlayEvent::HIDE_LEARNING_TEXT, [this](runtime::Event&) { hideLearningText(); });
    listen(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, [this](runtime::Event& e) {
        // A null payload: not moved down.
        const runtime::Json& json = e.payload(GameOverlayEvent::SHOW_LEARNING_CHAMELEON);
        // Only a real boolean true moves it down: a missing field, or the number 1, counts as
        // false.
        const bool movedDown = json.is_object() && json.contains("movedDown") && json["movedDown"].is_boolean() &&
                               json["movedDown"].get<bool>();
        view_->showLearningChameleon(movedDown);
    });
    listen(GameOverlayEvent::HIDE_LEARNING_CHAMELEON, [this](runtime::Event&) { view_->hideLearningChameleon(); });
    listen(GameOverlayEvent::SHOW_TITLE_TEXT,
           [this](runtime::Event& e) { onShowTitleText(e.payload(GameOverlayEvent::SHOW_TITLE_TEXT)); });
    listen(GameOverlayEvent::SHOW_SPECIAL_CARD_LEARNING, [this](runtime::Event& e) {
        onSpecialCardLearning(e.payload(GameOverlayEvent::SHOW_SPECIAL_CARD_LEARNING));
    });
    listen(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT, [this](runtime::Event& e) {
        const BonusLearningTextData& lesson = e.payload(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT);
        // Copied out of the payload, because the lesson ends after this event has been handled.
        auto callback = lesson.callback;
        send(ExternalEvent(ExternalEvent::PAUSE_GAME));
        std::weak_ptr<bool> alive = alive_;
        view_->showBonusCardLearning(lesson.card, lesson.position, [this, alive, callback] {
            if (!alive.lock()) return;
            // The lesson's follow-up runs while the round is still paused.
            if (callback) callback();
            // The callback may have destroyed the mediator, so alive_ is checked a second time
            // before the round resumes.
            if (alive.lock()) send(ExternalEvent(ExternalEvent::UNPAUSE_GAME));
        });
    });
    listen(GameOverlayEvent::SHOW_WILD_CARD_LEARNING,
           [this](runtime::Event& e) { onTargetLearning(e.payload(GameOverlayEvent::SHOW_WILD_CARD_LEARNING), true); });
    listen(GameOverlayEvent::SHOW_UNDO_LEARNING,
           [this](runtime::Event& e) { onTargetLearning(e.payload(GameOverlayEvent::SHOW_UNDO_LEARNING), false); });
    listen(GameOverlayEvent::SHOW_STREAK_LEARNING, [this](runtime::Event& e) {
        const StreakLearningPayload& lesson = e.payload(GameOverlayEvent::SHOW_STREAK_LEARNING);
        view_->showStreakLearning(lesson.moveStreakMeterTo, lesson.moveStreakMeterBack);
    });
    listen(GameOverlayEvent::HIDE_STREAK_LEARNING, [this](runtime::Event&) { view_->hideStreakLearning(); });
    listen(GameOverlayEvent::PLAY_GAME_BONUS_ANIMATION, [this](runtime::Event& e) {
        const GameBonusAnimationData& bonus = e.payload(GameOverlayEvent::PLAY_GAME_BONUS_ANIMATION);
        auto callback = bonus.callback;
        std::weak_ptr<bool> alive = alive_;
        view_->playGameBonusAnimation(bonus.bonus, bonus.to, [alive, callback](const GameBonusAnimator::Backs& backs,
                                                                         const std::shared_ptr<display::DisplayObjectContainer>& c) {
            // The caller's callback is dropped if the mediator is gone by the time the animation
            // ends.
            if (alive.lock() && callback) callback(backs, c);
        });
    });
    listen(GameOverlayEvent::SHOW_PLAY_ON_BONUS, [this](runtime::Event& e) {
        // Each bought bonus card shows where its picture stood in the no-turns dialog.
        if (const PlayOnBonusesPtr& bought = e.payload(GameOverlayEvent::SHOW_PLAY_ON_BONUS))
            for (const auto& [bonus, slot] : bought->cards)
                view_->showGameBonus(bonus, ViewComponentData::fromStage(slot.globalMatrix, slot.globalBounds));
    });
    listen(GameModelActionEvent::ACTIONS_PERFORMED, [this](runtime::Event& e) {
        // One event can carry several actions; null ones and those that are not wild card openings
        // are skipped. The record's type is tested first, which is what allows the static cast.
        for (const auto& action : runtime::eventAs<GameModelActionEvent>(e).actions) {
            if (!action || !std::holds_alternative<const OpenWildCardAction*>(action->record())) continue;
            auto open = std::static_pointer_cast<OpenWildCardAction>(action);
            std::weak_ptr<bool> alive = alive_;
            // The handler is stored in the action itself, so a strong pointer captured there would
            // keep the action alive for good. The strong one sits in wildCardFlights_, where it
            // can be dropped.
            std::weak_ptr<OpenWildCardAction> weak = open;
            // Nobody else keeps the record once the list has been handled: it is
            // held here until its flight has landed and its completion has run.
            wildCardFlights_.push_back(open);
            // The flight starts once the HUD has given its start and the field its end.
            open->setReadyHandler([this, alive, weak](const std::any& from, const std::any& to) {
                // The pointer form of any_cast gives null for an empty or different value instead
                // of throwing. If either end is missing, the action completes at once without a
                // flight.
                const auto* a = std::any_cast<ViewComponentData>(&from);
                const auto* b = std::any_cast<ViewComponentData>(&to);
                // The local pointer keeps the action alive through onComplete after its place in
                // the list is erased. Once the mediator is destroyed the list is not touched, and
                // the action completes only if something else still holds it.
                auto finish = [this, alive, weak] {
                    auto o = weak.lock();
                    if (!o) return;
                    if (alive.lock()) {
                        auto held = std::find(wildCardFlights_.begin(), wildCardFlights_.end(), o);
                        if (held != wildCardFlights_.end()) wildCardFlights_.erase(held);
                    }
                    o->onComplete();
                };
                if (!alive.lock() || !a || !b) {
                    finish();
                    return;
                }
                view_->showWildCardAnimation(std::make_shared<WildCard>(), *a, *b, finish);
            });
        }
    });
    listen(StreakMeterEvent::UPDATE, [this](runtime::Event& e) {
        auto& update = runtime::eventAs<StreakMeterEvent>(e);
        // An update without a card position has nowhere to show the score, so it is passed over.
        if (update.cardPosition) view_->showStreakBonusScore(*update.cardPosition, update.streakBonus);
    });
    listen(GameHUDEvent::STREAK_METER_CARD_ANIMATION, [this](runtime::Event& e) {
        const StreakCardAnimationPayload& trail = e.payload(GameHUDEvent::STREAK_METER_CARD_ANIMATION);
        auto callback = trail.callback;
        std::weak_ptr<bool> alive = alive_;
        view_->showStreakCardAnimation(trail.checkpoint, trail.card, trail.step, [alive, callback] {
            if (alive.lock() && callback) callback();
        });
    });
    listen(GameHUDEvent::SHOW_STREAK_BONUS, [this](runtime::Event& e) {
        const StreakBonusPayload& won = e.payload(GameHUDEvent::SHOW_STREAK_BONUS);
        view_->showGameBonus(won.bonus, won.from, won.additionalData);
    });
    listen(GameOverlayEvent::SHOW_END_GAME_WIN_GIRL, [this](runtime::Event&) { onShowEndGameWinGirl(); });
    listen(GameOverlayEvent::SHOW_END_GAME_COINS,
           [this](runtime::Event& e) { onShowEndGameCoins(e.payload(GameOverlayEvent::SHOW_END_GAME_COINS)); });
    // Switches the whole overlay view, not just the hint markers.
    listen(GameOverlayEvent::CHANGE_HINTS_VISIBILITY,
           [this](runtime::Event& e) { view_->setVisible(e.payload(GameOverlayEvent::CHANGE_HINTS_VISIBILITY)); });
    // This one listens on the view rather than the dispatcher, so its id is kept apart from
    // listeners_ and destroy removes it from the view.
    viewListener_ = view_->addEventListener(GameOverlayEvent::WON_ADS_CLICK, [this](runtime::Event& e) { onWonAdsClick(e); });
}

// A ready text wins over textKey. A key is looked up through the view's loc, then through the
// module's services, and with neither the key itself is shown. Data that is not an object is
// ignored, and a text already showing stays.
void GameOverlayMediator::onShowLearningText(const runtime::Json& data) {
    if (!data.is_object()) return;
    std::string text = data.value("text", std::string());
    if (text.empty()) {
        const std::string key = data.value("textKey", std::string());
        text = view_->services()->loc ? view_->services()->loc(key) : (services_ ? services_->text(key) : key);
    }
    std::function<void()> click;
    std::weak_ptr<bool> alive = alive_;
    // closeOnClick wins if both flags are set. swallowClicks passes a handler that does nothing,
    // which is different from passing an empty function, as happens when neither is set.
    if (data.value("closeOnClick", false))
        click = [this, alive] {
            if (alive.lock()) hideLearningText();
        };
    else if (data.value("swallowClicks", false))
        click = [] {};
    view_->showLearningText(text, data.value("movedDown", false), click);
    const double duration = data.contains("duration") && data["duration"].is_number() ? data["duration"].get<double>() : 0;
    // A new text's time limit replaces the earlier one's, which never fires.
    stopLearningTextTimer();
    // The duration is in seconds and must lie above 0 and below 3600: 2.5 becomes a timer of 2500
    // ms, while 0 or 3600 leaves the text without a limit.
    if (duration > 0 && duration < 3600 && timers()) {
        learningTextTimeout_ = timers()->setTimeout([this, alive] {
            if (!alive.lock()) return;
            // The timer has already fired, so its id is forgotten before hideLearningText would
            // try to clear it.
            learningTextTimeout_ = 0;
            hideLearningText();
        }, int64_t(duration * 1000));
    }
}

// Stops the timer first, so a text closed by a click is not hidden a second time when its limit
// runs out. The event goes out only when the view reports that the text is gone.
void GameOverlayMediator::hideLearningText() {
    stopLearningTextTimer();
    std::weak_ptr<bool> alive = alive_;
    view_->hideLearningText([this, alive] {
        if (alive.lock()) send(GameOverlayEvent(GameOverlayEvent::LEARNING_TEXT_HIDDEN));
    });
}

// The view environment's timers come before the module's. The result can be null, and callers then
// do without a time limit.
runtime::Timers* GameOverlayMediator::timers() const {
    if (auto* t = ViewEnv::timers()) return t;
    return services_ ? services_->timers : nullptr;
}

// An id of 0 means that no timer is running, so repeated calls do nothing.
void GameOverlayMediator::stopLearningTextTimer() {
    if (learningTextTimeout_ && timers()) timers()->clear(learningTextTimeout_);
    learningTextTimeout_ = 0;
}

// The title being shown stays at the front of the queue, so a size of 1 after adding means that
// none was running. With two titles in a row, the first starts here and the second when the first
// is done.
void GameOverlayMediator::onShowTitleText(const TitleTextPayload& title) {
    titlesQueue_.push_back(title);
    if (titlesQueue_.size() == 1) showTitle();
}

void GameOverlayMediator::showTitle() {
    if (titlesQueue_.empty() || destroyed_) return;
    const TitleTextPayload& head = titlesQueue_.front();
    // The sound plays as the title starts, not when it was asked for.
    playSound(head.sound);
    std::weak_ptr<bool> alive = alive_;
    view_->showTitleText(head.text, head.isLongText, [this, alive] {
        if (!alive.lock() || titlesQueue_.empty()) return;
        // The finished title's callback runs while it still heads the queue, so
        // a title it asks for waits behind those already queued.
        auto callback = titlesQueue_.front().callback;
        if (callback) callback();
        // The callback may have destroyed the mediator, which also empties the queue, so both are
        // checked again before the pop.
        if (!alive.lock() || titlesQueue_.empty()) return;
        titlesQueue_.pop_front();
        // A title added by the callback did not start itself, because the finished one was still
        // in the queue and the size was 2. It is started here if it is next.
        if (!titlesQueue_.empty()) showTitle();
    });
}

// Without an object the lesson still runs, with an empty card type and no skipping, and the round
// is still paused.
void GameOverlayMediator::onSpecialCardLearning(const runtime::Json& data) {
    std::string cardType;
    bool couldSkip = false;
    if (data.is_object()) {
        cardType = data.value("cardType", std::string());
        couldSkip = data.value("couldSkip", false);
    }
    send(ExternalEvent(ExternalEvent::PAUSE_GAME));
    std::weak_ptr<bool> alive = alive_;
    view_->showSpecialCardLearning(cardType, couldSkip, [this, alive] {
        if (!alive.lock()) return;
        // The round resumes before the end of the lesson is announced, so listeners of the second
        // event find the unpause already sent.
        send(ExternalEvent(ExternalEvent::UNPAUSE_GAME));
        send(GameOverlayEvent(GameOverlayEvent::SPECIAL_CARD_LEARNING_HIDDEN));
    });
}

// wildCard picks which of the two lessons is shown; the pause and the ending are the same for
// both.
void GameOverlayMediator::onTargetLearning(const TargetLearningPayload& lesson, bool wildCard) {
    auto callback = lesson.callback;
    send(ExternalEvent(ExternalEvent::PAUSE_GAME));
    std::weak_ptr<bool> alive = alive_;
    auto end = [this, alive, callback] {
        if (!alive.lock()) return;
        // The round resumes before the callback here, the reverse of the bonus card lesson. The
        // callback comes last, so nothing uses the mediator after it.
        send(ExternalEvent(ExternalEvent::UNPAUSE_GAME));
        if (callback) callback();
    };
    if (wildCard)
        view_->showWildCardLearning(lesson.target, lesson.couldSkip, end);
    else
        view_->showUndoLearning(lesson.target, lesson.couldSkip, end);
}

// The coins do not start here: the end of this animation only sends the event that asks for them
// to be prepared.
void GameOverlayMediator::onShowEndGameWinGirl() {
    std::weak_ptr<bool> alive = alive_;
    view_->showEndGameGirlAnimation([this, alive] {
        if (alive.lock()) send(GameOverlayEvent(GameOverlayEvent::PREPARE_END_GAME_COINS));
    });
}

void GameOverlayMediator::onShowEndGameCoins(const EndGameCoinsPayload& data) {
    // Holds the data by its own pointer, so it stays valid while the event below is being
    // dispatched.
    std::shared_ptr<IEndGameCoinsAnimationData> animationData = data.animationData;
    // The round's validation starts before the sequence exists.
    send(GameViewEvent(GameViewEvent::GAME_COMPLETE));
    // Whoever handles GAME_COMPLETE may destroy this mediator, and view_, used just below, would
    // then be null.
    if (destroyed_) return;
    // Missing data or missing finish info counts as a reward of 0, and the sequence is still
    // shown.
    const int32_t reward = animationData && animationData->gameFinishInfo()
                               ? animationData->gameFinishInfo()->getTotalCoinsReward()
                               : 0;
    const OverlayServices& s = *view_->services();
    // An ad that would multiply by 1 or less gives nothing: it is not offered.
    const bool ads = s.winAdsMultiplier > 1 && s.winAdsAvailable && s.winAdsAvailable(reward);
    std::weak_ptr<bool> alive = alive_;
    view_->showEndGameCoinsAnimation(animationData, ads, [this, alive] {
        if (alive.lock()) send(GameViewEvent(GameViewEvent::END_ANIMATION_FINISHED));
    });
}

void GameOverlayMediator::onWonAdsClick(runtime::Event& event) {
    auto answer = event.payload(GameOverlayEvent::WON_ADS_CLICK).callback;
    std::weak_ptr<bool> alive = alive_;
    // Held weakly, so that a callback kept by the receiver does not keep the round's model alive.
    std::weak_ptr<GameModel> model = model_;
    // Without a model the finish info keeps its default, and the click is posted all the same.
    GameWonBonusCoinsClick posted;
    if (model_) posted.gameFinish = model_->gameFinishInfo();
    posted.callback = [alive, model, answer](bool shown, int32_t coins) {
        if (!alive.lock()) return;
        // An ad not watched to the end gives nothing, and no answer takes coins away.
        const int32_t given = shown && coins > 0 ? coins : 0;
        // Set before the answer runs, so that code called from it already reads the new amount.
        // The value is replaced, not added to.
        if (auto m = model.lock()) m->extraBonusCoins = given;
        if (answer) answer(shown, given);
    };
    NotificationCenter::post(GameFacadeNotifications::GAME_WON_BONUS_COINS_CLICK, posted);
}

// alive_ goes first, so callbacks still held elsewhere do nothing from here on. view_ is released
// last because its listener has to be removed through it. A second call returns at once.
void GameOverlayMediator::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    for (auto id : listeners_) dispatcher_->removeEventListener(id);
    listeners_.clear();
    if (view_ && viewListener_) view_->removeEventListener(viewListener_);
    viewListener_ = 0;
    titlesQueue_.clear();
    // Drops the hold on wild card actions still in flight; their completion is skipped unless
    // something else keeps them.
    wildCardFlights_.clear();
    stopLearningTextTimer();
    view_.reset();
}

}  // namespace game
