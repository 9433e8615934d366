#include "game_view/layer/GameViews.h"

#include "game_management/module/standin/StandInViews.h"
#include "game_view/background/GameBackgroundMediator.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/hud/GameHUDMediator.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/layer/GameLayerMediator.h"
#include "game_view/overlay/GameOverlayMediator.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/win/StandInCoinsPlate.h"
#include "mvc/MediatorMap.h"

namespace game {

std::shared_ptr<IGameLayer> GameViews::createGameLayer() {
    if (overlayServices) return std::make_shared<GameLayer>(overlayServices);
    // Without the hub's services the victory's coins fly to a plate of its own.
    auto services = std::make_shared<OverlayServices>();
    auto plate = std::make_shared<StandInCoinsPlate>();
    services->coinsPlate = plate.get();
    return std::make_shared<GameLayer>(std::shared_ptr<const OverlayServices>(
        services.get(), [services, plate](const OverlayServices*) mutable {
            services.reset();
            plate.reset();
        }));
}

void GameViews::mapMediators(mvc::MediatorMap& map) {
    map.map<GameLayer, GameLayerMediator>();
    map.map<GameOverlayView, GameOverlayMediator>();
    mapFieldMediators(map);
    map.map<StarlingGameBackgroundView, GameBackgroundMediator>();
    map.map<StarlingGameHUDView, GameHUDMediator>();
}

}  // namespace game
