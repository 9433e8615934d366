/*
 * Connects the totem views to the round's events. Requests arrive through the shared dispatcher
 * and become calls on a view, while the scenery's own finish event is passed back through the bus.
 * The base class records each listener it adds, so that one event type or all of them can be
 * removed later. Titles are queued here because the overlay view accepts just one at a time.
 */
#include "game_view/totem/TotemGameMediators.h"

#include "game_management/game/events/IRoundBus.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameExternalWorldService.h"
#include "game_management/module/totem/TotemModuleServices.h"
#include "game_view/totem/TotemGameFieldMediator.h"
#include "mvc/MediatorMap.h"

namespace game::totem {

// The services are looked up with tryGetInstance and may be null, so they are tested before use.
TotemBusMediator::TotemBusMediator(mvc::Injector& injector)
    : bus_(injector.getInstance<IRoundBus>()),
      dispatcher_(injector.getInstance<runtime::EventDispatcher>()),
      services_(injector.tryGetInstance<TotemModuleServices>()) {}

void TotemBusMediator::listen(const std::string& type, std::function<void(runtime::Event&)> handler) {
    listenOn(*dispatcher_, type, std::move(handler));
}

void TotemBusMediator::listenOn(runtime::EventDispatcher& target, const std::string& type,
                                std::function<void(runtime::Event&)> handler) {
    // The target is kept as a raw pointer, so it must live until stop or destroy removes the
    // listener. The mediators hold shared pointers to both the dispatcher and their view.
    listeners_.push_back({&target, type, target.addEventListener(type, std::move(handler))});
}

// Removes the listeners for this type on whichever target they were added to. erase returns the
// next entry, so the iterator advances only when nothing was removed.
void TotemBusMediator::stop(const std::string& type) {
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->type == type) {
            it->target->removeEventListener(it->id);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
}

void TotemBusMediator::send(runtime::Event& event) {
    // An event that nobody on the bus handles is dropped here without being dispatched.
    if (bus_ && bus_->hasListenerOrCommand(event.type())) bus_->dispatch(event);
}

void TotemBusMediator::destroy() {
    for (const auto& l : listeners_) l.target->removeEventListener(l.id);
    listeners_.clear();
}

TotemGameBackgroundMediator::TotemGameBackgroundMediator(mvc::Injector& injector)
    : TotemBusMediator(injector),
      view_(injector.getInstance<ITotemGameBackgroundView>()),
      provider_(injector.tryGetInstance<TotemGameBackgroundDataProvider>()) {}

void TotemGameBackgroundMediator::initialize() {
    // init comes before the listeners, so a skip request finds the scenery already set up or its
    // atlas already requested.
    view_->init(provider_);
    listen(TotemGameBackgroundViewEvent::SKIP_START_ANIMATION, [this](runtime::Event&) {
        // Removing the listener first makes this a one-time request: a second skip event no longer
        // reaches the view.
        stop(TotemGameBackgroundViewEvent::SKIP_START_ANIMATION);
        view_->skipStartAnimation(provider_ ? provider_->startAnimation() : std::string());
    });
    listen(TotemGameBackgroundViewEvent::SHAKE_ANIMATION, [this](runtime::Event&) { view_->shake(); });
    listenOn(view_->events(), StarlingTotemGameBackgroundViewEvent::START_ANIMATION_FINISHED, [this](runtime::Event&) {
        stop(StarlingTotemGameBackgroundViewEvent::START_ANIMATION_FINISHED);
        TotemGameBackgroundViewEvent finished(TotemGameBackgroundViewEvent::START_ANIMATION_FINISHED);
        send(finished);
    });
}

void TotemGameBackgroundMediator::destroy() {
    TotemBusMediator::destroy();
    provider_.reset();
}

TotemGameOverlayMediator::TotemGameOverlayMediator(mvc::Injector& injector)
    : TotemBusMediator(injector), view_(injector.getInstance<ITotemGameOverlayView>()) {}

void TotemGameOverlayMediator::initialize() {
    listen(TotemGameOverlayEvent::SHOW_TITLE_TEXT, [this](runtime::Event& e) {
        const auto* title = std::any_cast<TotemTitleData>(&e.data());
        // A payload of another type is queued as an empty title instead of being ignored, so it
        // still takes its turn.
        titles_.push_back(title ? *title : TotemTitleData{});
        // The title being played stays at the front until it ends. The first arrival makes the
        // size 1 and starts at once; a second makes it 2 and waits for showNext.
        if (titles_.size() == 1) showNext();
    });
    listen(TotemGameOverlayEvent::SHOW_LEARNING_TEXT, [this](runtime::Event& e) {
        const auto* text = std::any_cast<TotemLearningTextData>(&e.data());
        if (text) view_->showLearningText(text->tutorialStep, text->text, text->callback);
    });
    listen(TotemGameOverlayEvent::HIDE_LEARNING_TEXT, [this](runtime::Event&) { view_->hideLearningText(); });
    listen(TotemGameOverlayEvent::SHOW_LEARNING_CHAMELEON, [this](runtime::Event&) { view_->showLearningChameleon(); });
    listen(TotemGameOverlayEvent::HIDE_LEARNING_CHAMELEON, [this](runtime::Event&) { view_->hideLearningChameleon(); });
}

void TotemGameOverlayMediator::showNext() {
    if (titles_.empty()) return;
    const TotemTitleData& title = titles_.front();
    std::weak_ptr<bool> alive = alive_;
    view_->showTitleText(title.text, title.typeLabel, [this, alive] {
        if (!alive.lock() || titles_.empty()) return;
        // The record's callback first, then the next title.
        TotemTitleData done = std::move(titles_.front());
        // The finished record still occupies the front here, so a title sent from inside this
        // callback sees a size of at least 2 and queues up instead of starting a second chain.
        if (done.callback) done.callback();
        // The callback may have destroyed this mediator, which clears the queue, so both
        // conditions are checked again before popping.
        if (!alive.lock() || titles_.empty()) return;
        titles_.pop_front();
        showNext();
    });
    if (services_) {
        if (title.typeLabel == ITotemGameOverlayView::LABEL_OVERLAY_TYPE_YELLOW) services_->sound("booster_used_mp3");
        else if (title.typeLabel == ITotemGameOverlayView::LABEL_OVERLAY_TYPE_BLACK) services_->sound("loose_mp3");
    }
}

void TotemGameOverlayMediator::destroy() {
    TotemBusMediator::destroy();
    // A title may still be playing in the view; without the token its end callback returns before
    // it reads the queue.
    alive_.reset();
    titles_.clear();
}

TotemGameHUDMediator::TotemGameHUDMediator(mvc::Injector& injector)
    : TotemBusMediator(injector), injector_(injector), view_(injector.getInstance<ITotemGameHUDView>()) {}

void TotemGameHUDMediator::initialize() {
    // Hidden from the outset, so the HUD does not show while the start animation runs.
    view_->hide();
    listen(TotemGameViewEvent::START_ANIMATION_FINISHED, [this](runtime::Event&) { view_->show(); });
    // The mapped pointer shares ownership with view_ but is typed as the general HUD interface, so
    // the view stays alive as long as the mapping holds it.
    injector_.mapValue<IGameHUDView>(std::shared_ptr<IGameHUDView>(view_, view_.get()),
                                     TotemGameExternalWorldService::HUD_VIEW);
}

void TotemGameHUDMediator::destroy() {
    TotemBusMediator::destroy();
    // The check covers a mapping that was never made, as when destroy runs without initialize, or
    // that has already been removed.
    if (injector_.hasMapping<IGameHUDView>(TotemGameExternalWorldService::HUD_VIEW))
        injector_.unmap<IGameHUDView>(TotemGameExternalWorldService::HUD_VIEW);
}

// Keys are the view interfaces, not the concrete classes, so another implementation of a contract
// gets the same mediator. The layer's own mediator is mapped separately by TotemGameViews.
void mapTotemViewMediators(mvc::MediatorMap& map) {
    map.map<ITotemGameBackgroundView, TotemGameBackgroundMediator>();
    map.map<ITotemGameHUDView, TotemGameHUDMediator>();
    map.map<ITotemGameFieldView, TotemGameFieldMediator>();
    map.map<ITotemGameOverlayView, TotemGameOverlayMediator>();
}

}  // namespace game::totem
