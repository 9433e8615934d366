#include "game_view/layer/GameViews.h"

#include "game_management/module/standin/StandInViews.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/layer/GameLayerMediator.h"
#include "mvc/MediatorMap.h"

namespace game {

std::shared_ptr<IGameLayer> GameViews::createGameLayer() { return std::make_shared<GameLayer>(); }

void GameViews::mapMediators(mvc::MediatorMap& map) {
    map.map<GameLayer, GameLayerMediator>();
    // Stand-ins until the scenery, field, HUD and overlay views exist.
    map.map<StandInBackgroundView, StandInBackgroundMediator>();
    map.map<StandInHUDView, StandInHUDMediator>();
    map.map<StandInFieldView, StandInFieldMediator>();
    map.map<StandInOverlayView, StandInOverlayMediator>();
}

}  // namespace game
