/*
 * Answers two round events in place of a drawn HUD: performed wild-card actions get a source point
 * to fly from, and the won round's coins record is rebuilt from JSON, given star meter functions
 * and sent on to the overlay.
 */
#include "game_view/layer/StandInHUDRelay.h"

#include "display/DisplayObjectContainer.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/OverlayPayloads.h"

namespace game {

void StandInHUDRelayMediator::initialize() {
    StandInHUDMediator::initialize();
    // A wild card flies from where the HUD's wild-card button would stand.
    listen(GameModelActionEvent::ACTIONS_PERFORMED, [](runtime::Event& e) {
        static const auto origin = std::make_shared<display::Sprite>();
        for (const auto& action : runtime::eventAs<GameModelActionEvent>(e).actions)
            if (auto open = std::dynamic_pointer_cast<OpenWildCardAction>(action))
                open->setSource(ViewComponentData::createFromPoint(display::Point(70, float(ViewEnv::gameHeight() - 90)), *origin));
    });
    listen(GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION, [this](runtime::Event& e) {
        const runtime::Json& json = e.payload(GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION);
        if (!json.is_object() || !json.contains("animationData")) return;
        auto data = EndGameCoinsAnimationData::fromCommandData(json["animationData"]);
        // Taken once per event and copied into the functions, so the points stay put for the whole
        // sequence. With a game width of 960 the centre is 480: stars 0, 1 and 2 stand at x 420,
        // 480 and 540, the score at (480, 70).
        const double centre = ViewEnv::gameWidth() / 2;
        // The empty functions still count as set, so calling them passes quietly instead of
        // logging a warning.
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
