#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_management/module/totem/TotemEvents.h"
#include "game_view/totem/TotemGameViewsContract.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"
#include "runtime/EventDispatcher.h"

namespace mvc {
class MediatorMap;
}
namespace game {
class IRoundBus;
}

namespace game::totem {

struct TotemModuleServices;

// Common ground of the totem mediators: listeners on the round's bus and on
// the view, all removed on destroy.
class TotemBusMediator : public mvc::Mediator {
public:
    explicit TotemBusMediator(mvc::Injector& injector);
    void destroy() override;

protected:
    void listen(const std::string& type, std::function<void(runtime::Event&)> handler);
    void listenOn(runtime::EventDispatcher& target, const std::string& type, std::function<void(runtime::Event&)> handler);
    void stop(const std::string& type);
    void send(runtime::Event& event);

    std::shared_ptr<IRoundBus> bus_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<TotemModuleServices> services_;

private:
    struct Listening {
        runtime::EventDispatcher* target;
        std::string type;
        runtime::ListenerId id;
    };
    std::vector<Listening> listeners_;
};

// Inits the scenery with the round's provider, skips its start animation once,
// shakes it on request and reports its start's end to the bus once.
class TotemGameBackgroundMediator : public TotemBusMediator {
public:
    explicit TotemGameBackgroundMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;

private:
    std::shared_ptr<ITotemGameBackgroundView> view_;
    std::shared_ptr<TotemGameBackgroundDataProvider> provider_;
};

// Plays the titles one at a time in arrival order (a title's callback runs
// before the next one starts, with its sound: "YELLOW" the booster sound,
// "BLACK" the loss sound), and shows or hides the learning text and the mascot.
class TotemGameOverlayMediator : public TotemBusMediator {
public:
    explicit TotemGameOverlayMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;
    std::size_t queuedTitles() const { return titles_.size(); }

private:
    void showNext();
    std::shared_ptr<ITotemGameOverlayView> view_;
    std::deque<TotemTitleData> titles_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Hides the HUD's place until the deal has ended, then shows it; hands the
// view to the external service (mapped as `IGameHUDView` under its name).
class TotemGameHUDMediator : public TotemBusMediator {
public:
    explicit TotemGameHUDMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;

private:
    mvc::Injector& injector_;
    std::shared_ptr<ITotemGameHUDView> view_;
};

// The layer's mediator registers nothing.
class TotemGameLayerMediator : public mvc::Mediator {};

// Pairs the views (by their contracts) with the mediators above and the field mediator.
void mapTotemViewMediators(mvc::MediatorMap& map);

}  // namespace game::totem
