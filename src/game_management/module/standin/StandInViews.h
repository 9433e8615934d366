#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_management/game/events/IRoundBus.h"
#include "game_management/module/outside/IGameHUDView.h"
#include "mvc/Injector.h"
#include "mvc/IView.h"
#include "mvc/Mediator.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"

namespace game {

// Stand-ins for the round's views until the field, background, HUD and overlay
// views exist. Each answers on the next frame (a zero-delay timer) with what
// the real view posts once its animation has run, so a round can be played to
// its end through the context alone.
class StandInFieldView : public mvc::IView {};
class StandInBackgroundView : public mvc::IView {};
class StandInOverlayView : public mvc::IView {};
class StandInHUDView : public mvc::IView, public IGameHUDView {
public:
    bool isVisible() const override { return visible; }
    bool visible = true;
    // Whether the victory sequence ends by itself after "GameViewEvent_GAME_COMPLETE".
    bool endAnimationRunsByItself = true;
};

// Listens on the round's bus and answers through it.
class StandInMediator : public mvc::Mediator {
public:
    explicit StandInMediator(mvc::Injector& injector);
    void destroy() override;

protected:
    void listen(const std::string& type, std::function<void(runtime::Event&)> handler);
    // Sends the event on the next frame, unless the mediator is gone by then.
    void sendLater(std::shared_ptr<runtime::Event> event);

    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<IRoundBus> bus_;
    runtime::Timers* timers_ = nullptr;

private:
    std::vector<runtime::ListenerId> listeners_;
    std::vector<runtime::TimerId> timersSet_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Deals at once, reports each counted card score and ends the round's animation.
class StandInFieldMediator : public StandInMediator {
public:
    explicit StandInFieldMediator(mvc::Injector& injector) : StandInMediator(injector) {}
    void initialize() override;
};

class StandInBackgroundMediator : public StandInMediator {
public:
    explicit StandInBackgroundMediator(mvc::Injector& injector) : StandInMediator(injector) {}
    void initialize() override;
};

// Hands the HUD view to the round (as `IGameHUDView`) and plays the victory sequence.
class StandInHUDMediator : public StandInMediator {
public:
    explicit StandInHUDMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;

private:
    mvc::Injector& injector_;
    std::shared_ptr<StandInHUDView> view_;
};

// Shows a lesson and hides it again; ends a won round's victory sequence at once.
class StandInOverlayMediator : public StandInMediator {
public:
    explicit StandInOverlayMediator(mvc::Injector& injector) : StandInMediator(injector) {}
    void initialize() override;
};

}  // namespace game
