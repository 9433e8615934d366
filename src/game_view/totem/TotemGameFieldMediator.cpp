/*
 * Walks a totem round through stages by arming listeners one step at a time: model prepared, start
 * requested, game started, then card touches and openings. It hears the round through dispatcher_
 * and answers through bus_, while view_ gets direct calls and reports back through its own events.
 * Each opened card picks a closure that is handed to the view and later reports the card, starts
 * the wheel or ends the game. Tutorial texts and the mascot run beside this on timers, and
 * destroyed_ stops late callbacks from acting on the view.
 */
#include "game_view/totem/TotemGameFieldMediator.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameModel.h"
#include "game_management/module/totem/TotemModuleServices.h"

namespace game::totem {

namespace sounds {
constexpr const char* TOTEM_FORTUNE_CARD_FOUND = "totem_card_found_mp3";
constexpr const char* TOTEM_DEATH_CARD_FOUND = "totem_curse_card_found_mp3";
}  // namespace sounds

TotemGameFieldMediator::TotemGameFieldMediator(mvc::Injector& injector)
    : view_(injector.getInstance<ITotemGameFieldView>()),
      model_(injector.getInstance<TotemGameModel>()),
      bus_(injector.getInstance<IRoundBus>()),
      dispatcher_(injector.getInstance<runtime::EventDispatcher>()),
      services_(injector.tryGetInstance<TotemModuleServices>()) {}

// The counter starts at 1 and is clamped here, so the first card gives get_card_1_mp3, while the
// 15th and the 20th both give get_card_15_mp3.
std::string TotemGameFieldMediator::cardSound(uint32_t n) { return "get_card_" + std::to_string(std::min(n, 15u)) + "_mp3"; }

// Keeps the listener id beside its type, so a stage can be ended by type with stopBus and destroy
// can remove whatever is left.
void TotemGameFieldMediator::listenBus(const std::string& type, std::function<void(runtime::Event&)> handler) {
    busListeners_.emplace_back(type, dispatcher_->addEventListener(type, std::move(handler)));
}

void TotemGameFieldMediator::listenView(const std::string& type, std::function<void(runtime::Event&)> handler) {
    viewListeners_.emplace_back(type, view_->events().addEventListener(type, std::move(handler)));
}

void TotemGameFieldMediator::stopBus(const std::string& type) {
    for (auto it = busListeners_.begin(); it != busListeners_.end();) {
        if (it->first == type) {
            dispatcher_->removeEventListener(it->second);
            it = busListeners_.erase(it);
        } else {
            ++it;
        }
    }
}

void TotemGameFieldMediator::stopView(const std::string& type) {
    for (auto it = viewListeners_.begin(); it != viewListeners_.end();) {
        if (it->first == type) {
            view_->events().removeEventListener(it->second);
            it = viewListeners_.erase(it);
        } else {
            ++it;
        }
    }
}

// An event without a listener or command is dropped silently, as is everything when there is no
// bus. Nothing that follows may count on a reply.
void TotemGameFieldMediator::send(runtime::Event& event) {
    if (bus_ && bus_->hasListenerOrCommand(event.type())) bus_->dispatch(event);
}

// Without a timer service the function runs at once, before this call returns, and slot stays
// unwritten. Callers must therefore set any state that fn reads before they call. Ids of timers
// that have run stay in timers_ until destroy.
void TotemGameFieldMediator::after(int64_t ms, std::function<void()> fn, runtime::TimerId* slot) {
    runtime::Timers* timers = services_ ? services_->timers : nullptr;
    if (!timers) {
        fn();
        return;
    }
    const runtime::TimerId id = timers->setTimeout(std::move(fn), ms);
    timers_.push_back(id);
    if (slot) *slot = id;
}

std::string TotemGameFieldMediator::text(const std::string& key) const { return services_ ? services_->text(key) : key; }
void TotemGameFieldMediator::sound(const std::string& name) const {
    if (services_) services_->sound(name);
}
// With no services or no learning service the tutorial counts as passed, so the round takes the
// title route instead of the tutorial texts.
bool TotemGameFieldMediator::learningPassed() const {
    return !services_ || !services_->learning || services_->learning->isTotemLearningPassed();
}

void TotemGameFieldMediator::initialize() {
    // Works once: the listener removes itself first, and START_GAME is only listened for after the
    // view has been prepared. That listener is in place before FIELD_PREPARED goes out, so a start
    // sent in direct answer is still heard.
    listenBus(TotemGameModelEvent::GAME_PREPARED, [this](runtime::Event&) {
        stopBus(TotemGameModelEvent::GAME_PREPARED);
        view_->prepare(model_->totemGameData());
        listenBus(TotemExternalEvent::START_GAME, [this](runtime::Event&) {
            stopBus(TotemExternalEvent::START_GAME);
            listenBus(TotemGameModelEvent::GAME_STARTED, [this](runtime::Event&) { onGameStarted(); });
            // Armed before showStartAnimation, because an animation that finishes immediately
            // would otherwise report to nobody.
            listenView(StarlingTotemGameViewEvent::START_ANIMATION_FINISHED, [this](runtime::Event&) {
                TotemGameViewEvent finished(TotemGameViewEvent::START_ANIMATION_FINISHED);
                send(finished);
            });
            view_->showStartAnimation();
        });
        TotemGameViewEvent prepared(TotemGameViewEvent::FIELD_PREPARED);
        send(prepared);
    });
}

void TotemGameFieldMediator::onGameStarted() {
    stopBus(TotemGameModelEvent::GAME_STARTED);
    stopView(StarlingTotemGameViewEvent::START_ANIMATION_FINISHED);
    listenView(StarlingTotemCardClickedEvent::CARD_CLICKED, [this](runtime::Event& e) {
        // any_cast matches the exact type, so the id has to be sent as int32_t; a uint32_t would
        // yield a null pointer here. The click carries no card data, since the content arrives
        // later with CARD_OPENED.
        const int32_t* slot = std::any_cast<int32_t>(&e.data());
        TotemGameCardEvent click(TotemGameCardEvent::CARD_CLICKED, std::nullopt, slot ? *slot : 0);
        send(click);
    });
    listenBus(TotemGameCardEvent::CARD_OPENED, [this](runtime::Event& e) {
        const auto& opened = runtime::eventAs<TotemGameCardEvent>(e);
        if (opened.cardData) onCardOpened(opened.cardId, *opened.cardData);
    });
    // The totem card is reported here, after the wheel, unlike the other known kinds, which are
    // reported from their end closure.
    listenView(StarlingTotemGameViewEvent::WHEEL_OF_FORTUNE_ANIMATION_FINISHED, [this](runtime::Event&) {
        hideLearningText(std::nullopt);
        if (totemCard_) reportCard(*totemCard_);
    });
    listenView(StarlingTotemGameViewEvent::LOOSE_ANIMATION_FINISHED, [this](runtime::Event&) { hideLearningText(std::nullopt); });
    view_->lockField(false);
    if (!learningPassed()) {
        showLearningText(1, "totem_tutorial_step_1");
        // Must be set before after(), which calls hideStep1 at once when there are no timers; with
        // the flag still false the text would stay.
        step1Armed_ = true;
        after(STEP_1_TIMEOUT, [this] { hideStep1(); }, &step1Timer_);
    }
}

// Reached from both the 10000 ms timer and the third opened card, and the flag lets only the first
// of them through. If the third card opens after 4 seconds, the timer still fires later and
// returns here. When the tutorial is passed the flag is never set, so this does nothing.
void TotemGameFieldMediator::hideStep1() {
    if (!step1Armed_) return;
    step1Armed_ = false;
    hideLearningText(1);
}

void TotemGameFieldMediator::reportCard(const CardData& card) {
    TotemGameModelActionEvent report(TotemGameModelActionEvent::USE_TOTEM_CARD, card);
    send(report);
}

void TotemGameFieldMediator::onCardOpened(int32_t cardId, const CardData& card) {
    sound(cardSound(cardSoundCounter_++));
    if (++openedCards_ >= 3) hideStep1();
    // Stays empty for an unknown kind: the card is still opened in the view, but no outcome
    // follows.
    std::function<void()> end;
    if (card.type == TotemCardTypes::CARD_COINS || card.type == TotemCardTypes::CARD_BIG_COINS ||
        card.type == TotemCardTypes::CARD_LIFE) {
        end = [this, card] { reportCard(card); };
    } else if (card.type == TotemCardTypes::CARD_TOTEM) {
        sound(sounds::TOTEM_FORTUNE_CARD_FOUND);
        if (learningPassed()) {
            end = [this] { showTitle("help_dialog_totem_wheel_title", "YELLOW", [this] { startWheel(); }); };
        } else {
            // The tutorial shows a learning text and starts the wheel by timer, where the normal
            // route waits for the title's callback.
            end = [this] {
                after(WHEEL_DELAY_IN_TUTORIAL, [this] { startWheel(); });
                showLearningText(2, "totem_tutorial_step_2");
            };
        }
        // Stored before openCard because startWheel does nothing without it, and the wheel's end
        // reports this same card.
        totemCard_ = card;
        model_->setWonReward(card.reward);
        view_->lockField(true);
    } else if (card.type == TotemCardTypes::CARD_DEATH) {
        sound(sounds::TOTEM_DEATH_CARD_FOUND);
        if (learningPassed()) {
            // The death card is reported before the title or the delay leads to gameEnd, so the
            // report precedes END_ANIMATION_FINISHED.
            end = [this, card] {
                reportCard(card);
                showTitle("help_dialog_totem_end_card_title", "BLACK", [this] { gameEnd(); });
            };
        } else {
            end = [this, card] {
                after(GAME_END_DELAY_IN_TUTORIAL, [this] { gameEnd(); });
                reportCard(card);
                showLearningText(3, "totem_tutorial_step_3");
            };
        }
        view_->lockField(true);
    } else {
        Log::w("TotemGameFieldMediator", "a card of unknown kind " + card.type + " is opened and plays nothing");
    }
    view_->openCard(cardId, card, std::move(end));
}

void TotemGameFieldMediator::startWheel() {
    if (destroyed_ || !totemCard_) return;
    view_->showWheelOfFortuneAnimation(totemCard_->reward.value_or(RewardData()));
}

// Only the death card leads here. The tutorial is marked as passed at this point, after
// onCardOpened has already chosen its tutorial branch, so the change affects later checks only.
void TotemGameFieldMediator::gameEnd() {
    if (destroyed_) return;
    if (services_ && services_->learning && !services_->learning->isTotemLearningPassed())
        services_->learning->totemLearningPassed();
    view_->lockField(true);
    view_->showLooseAnimation([this] {
        if (destroyed_) return;
        hideLearningText(std::nullopt);
        hideMascot();
        TotemGameViewEvent finished(TotemGameViewEvent::END_ANIMATION_FINISHED);
        send(finished);
    });
}

// The callback travels inside the event, so the round continues only when the handler of
// SHOW_TITLE_TEXT calls it: it starts the wheel or ends the game.
void TotemGameFieldMediator::showTitle(const std::string& key, const std::string& typeLabel, std::function<void()> callback) {
    TotemGameOverlayEvent title(TotemGameOverlayEvent::SHOW_TITLE_TEXT, TotemTitleData{text(key), typeLabel, std::move(callback)});
    send(title);
}

// Cancels a pending mascot hide first; otherwise a countdown begun by the previous text could
// remove the mascot while this one is showing.
void TotemGameFieldMediator::showLearningText(int32_t step, const std::string& key) {
    if (mascotTimer_ && services_ && services_->timers) services_->timers->clear(mascotTimer_);
    mascotTimer_ = 0;
    TotemGameOverlayEvent show(TotemGameOverlayEvent::SHOW_LEARNING_TEXT, TotemLearningTextData{step, text(key), {}});
    send(show);
    if (mascotHidden_) showMascot();
}

// With a step, the event names the text to hide; with nullopt it carries an empty any. Every call
// restarts the mascot's countdown: hides at 0 and 1500 ms make it leave at 3500 ms, not 2000.
void TotemGameFieldMediator::hideLearningText(const std::optional<int32_t>& step) {
    std::any data;
    if (step) data = TotemLearningTextData{*step, {}, {}};
    TotemGameOverlayEvent hide(TotemGameOverlayEvent::HIDE_LEARNING_TEXT, std::move(data));
    send(hide);
    if (mascotTimer_ && services_ && services_->timers) services_->timers->clear(mascotTimer_);
    mascotTimer_ = 0;
    after(AUTO_HIDE_CHAMELEON_TIMEOUT, [this] { hideMascot(); }, &mascotTimer_);
}

void TotemGameFieldMediator::showMascot() {
    mascotHidden_ = false;
    if (mascotTimer_ && services_ && services_->timers) services_->timers->clear(mascotTimer_);
    mascotTimer_ = 0;
    TotemGameOverlayEvent show(TotemGameOverlayEvent::SHOW_LEARNING_CHAMELEON);
    send(show);
}

void TotemGameFieldMediator::hideMascot() {
    mascotHidden_ = true;
    if (mascotTimer_ && services_ && services_->timers) services_->timers->clear(mascotTimer_);
    mascotTimer_ = 0;
    TotemGameOverlayEvent hide(TotemGameOverlayEvent::HIDE_LEARNING_CHAMELEON);
    send(hide);
}

// Sends no events and runs only once. The flag is set first, so title and animation callbacks that
// arrive later return early in startWheel and gameEnd.
void TotemGameFieldMediator::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    for (const auto& [type, id] : busListeners_) dispatcher_->removeEventListener(id);
    busListeners_.clear();
    for (const auto& [type, id] : viewListeners_) view_->events().removeEventListener(id);
    viewListeners_.clear();
    if (services_ && services_->timers)
        for (runtime::TimerId id : timers_) services_->timers->clear(id);
    timers_.clear();
}

}  // namespace game::totem
