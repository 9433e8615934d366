/*
 * Plays the part of the round's views without drawing: each mediator listens for the round's
 * events on the dispatcher and answers on the round bus with the view event that would follow a
 * finished animation or preparation. The base class records listeners and timers for all of them,
 * replies through `sendLater`, and releases everything in `destroy`, after which replies still
 * pending are dropped.
 */
#include "game_management/module/standin/StandInViews.h"

#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_management/module/GameModuleServices.h"

namespace game {

StandInMediator::StandInMediator(mvc::Injector& injector)
    : dispatcher_(injector.getInstance<runtime::EventDispatcher>()), bus_(injector.getInstance<IRoundBus>()) {
    // The services are optional; without them `timers_` stays empty and `sendLater` replies at
    // once.
    if (auto services = injector.tryGetInstance<GameModuleServices>()) timers_ = services->timers;
}

void StandInMediator::listen(const std::string& type, std::function<void(runtime::Event&)> handler) {
    listeners_.push_back(dispatcher_->addEventListener(type, std::move(handler)));
}

void StandInMediator::sendLater(std::shared_ptr<runtime::Event> event) {
    // Captures no `this`, only weak pointers and the event, so a late call cannot touch a
    // destroyed mediator or keep the bus alive.
    auto send = [alive = std::weak_ptr<bool>(alive_), bus = std::weak_ptr<IRoundBus>(bus_), event] {
        auto b = bus.lock();
        if (alive.lock() && b) b->dispatch(*event);
    };
    // With timers the reply is scheduled with a delay of 0; without them it is dispatched inside
    // the handler that asked for it, before that handler returns.
    if (timers_)
        timersSet_.push_back(timers_->setTimeout(send, 0));
    else
        send();
}

void StandInMediator::destroy() {
    for (auto id : listeners_) dispatcher_->removeEventListener(id);
    listeners_.clear();
    // The list also holds ids of timers that have already fired, as nothing removes them earlier.
    if (timers_)
        for (auto id : timersSet_) timers_->clear(id);
    timersSet_.clear();
    // Makes the weak `alive` in each pending reply expire, so a reply that still runs sends
    // nothing.
    alive_.reset();
}

void StandInFieldMediator::initialize() {
    listen(GameModelEvent::LEVEL_PREPARED,
           [this](runtime::Event&) { sendLater(std::make_shared<GameViewEvent>(GameViewEvent::FIELD_PREPARED)); });
    listen(ExternalEvent::START_GAME, [this](runtime::Event&) {
        sendLater(std::make_shared<GameViewEvent>(GameViewEvent::START_ANIMATION_FINISHED));
    });
    // Each card score shows as the card's animation ends.
    listen(GameModelActionEvent::ACTIONS_PERFORMED, [this](runtime::Event& e) {
        const auto& performed = runtime::eventAs<GameModelActionEvent>(e);
        // Calls itself for nested actions: a use of three cards sends three events, each with its
        // card's uid, and a hurricane holding two such uses sends six. Other kinds of action send
        // nothing.
        std::function<void(const ActionPtr&)> visit = [&](const ActionPtr& action) {
            if (auto use = std::dynamic_pointer_cast<UseCardAction>(action)) {
                for (const auto& card : use->cardActions())
                    sendLater(std::make_shared<GameViewEvent>(GameViewEvent::CARD_ACTION_SHOWN,
                                                              runtime::Json{{"id", card->uid()}}));
            } else if (auto hurricane = std::dynamic_pointer_cast<UseHurricaneCardAction>(action)) {
                for (const auto& sub : hurricane->subCardActions()) visit(sub);
            }
        };
        for (const auto& action : performed.actions) visit(action);
    });
    // A won round reports the surplus and the bonus before completion, a lost one completion
    // alone. The listeners below hold this lambda by copy because it is local to `initialize`.
    auto complete = [this](bool won) {
        if (won) {
            sendLater(std::make_shared<GameViewEvent>(GameViewEvent::SURPLUS_ANIMATION_SHOWN));
            sendLater(std::make_shared<GameViewEvent>(GameViewEvent::GOOD_GAME_BONUS_SHOWN));
        }
        sendLater(std::make_shared<GameViewEvent>(GameViewEvent::GAME_COMPLETE));
    };
    listen(GameModelEvent::GAME_WON, [complete](runtime::Event&) { complete(true); });
    listen(GameModelEvent::GAME_LOOSE, [complete](runtime::Event&) { complete(false); });
}

void StandInBackgroundMediator::initialize() {
    listen(GameBackgroundViewEvent::COULD_INIT_BACKGROUND, [this](runtime::Event&) {
        sendLater(std::make_shared<GameBackgroundViewEvent>(StarlingGameBackgroundViewEvent::BACKGROUND_INITED));
    });
    // Starting and skipping the animation get the same answer, since there is nothing to play.
    auto finished = [this](runtime::Event&) {
        sendLater(std::make_shared<GameBackgroundViewEvent>(StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED));
    };
    listen(GameBackgroundViewEvent::COULD_START_ANIMATION, finished);
    listen(GameBackgroundViewEvent::SKIP_START_ANIMATION, finished);
}

StandInHUDMediator::StandInHUDMediator(mvc::Injector& injector)
    : StandInMediator(injector), injector_(injector), view_(injector.getInstance<StandInHUDView>()) {}

void StandInHUDMediator::initialize() {
    // The mapped pointer shares ownership with `view_` while pointing at its interface; the
    // mapping lasts until `destroy`.
    injector_.mapValue<IGameHUDView>(std::shared_ptr<IGameHUDView>(view_, view_.get()));
    listen(GameViewEvent::GAME_COMPLETE, [this](runtime::Event&) {
        // The flag is read when the event arrives, so it can be changed during the round; while it
        // is off, this mediator does not report the end of the animation.
        if (view_->endAnimationRunsByItself)
            sendLater(std::make_shared<GameViewEvent>(GameViewEvent::END_ANIMATION_FINISHED));
    });
}

void StandInHUDMediator::destroy() {
    // The check lets `destroy` run when the mapping is absent, for instance on a second call.
    if (injector_.hasMapping<IGameHUDView>()) injector_.unmap<IGameHUDView>();
    StandInMediator::destroy();
}

void StandInOverlayMediator::initialize() {
    listen(GameOverlayEvent::SHOW_SPECIAL_CARD_LEARNING, [this](runtime::Event&) {
        sendLater(std::make_shared<GameOverlayEvent>(GameOverlayEvent::SPECIAL_CARD_LEARNING_HIDDEN));
    });
    // A won round's field hands over to the victory sequence, which ends in the round's validation.
    listen(GameOverlayEvent::SHOW_END_GAME_WIN_GIRL,
           [this](runtime::Event&) { sendLater(std::make_shared<GameViewEvent>(GameViewEvent::GAME_COMPLETE)); });
}

}  // namespace game
