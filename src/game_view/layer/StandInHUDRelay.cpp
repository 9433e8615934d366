#include "game_view/layer/StandInHUDRelay.h"

#include "display/DisplayObjectContainer.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/OverlayPayloads.h"

namespace game {

void StandInHUDRelayMediator::initialize() {
    StandInHUDMediator::initialize();
    listen(GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION, [this](runtime::Event& e) {
        const auto* json = std::any_cast<runtime::Json>(&e.data());
        if (!json || !json->contains("animationData")) return;
        auto data = EndGameCoinsAnimationData::fromCommandData((*json)["animationData"]);
        const double centre = ViewEnv::gameWidth() / 2;
        data->setStarMeterMethods(
            [](display::DisplayObjectContainer& container) {
                return ViewComponentData::createFromPoint(display::Point(), container);
            },
            [] {}, [](int32_t) {}, [centre](int32_t index) { return display::Point(centre - 60 + 60 * index, 40); },
            [centre] { return display::Point(centre, 70); }, [] {});
        GameOverlayEvent show(GameOverlayEvent::SHOW_END_GAME_COINS, EndGameCoinsPayload{data});
        bus_->dispatch(show);
    });
}

}  // namespace game
