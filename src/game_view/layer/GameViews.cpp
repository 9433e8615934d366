/*
 * Builds one round's game layer and registers which mediator serves which view. Overlay services
 * that already name a coins plate go to the layer unchanged; otherwise they are copied and a plate
 * is chosen for the copy, so the shared record keeps no plate and the next round chooses afresh.
 */
#include "game_view/layer/GameViews.h"

#include "game_management/module/standin/StandInViews.h"
#include "game_view/background/GameBackgroundMediator.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/hud/GameHUDMediator.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/layer/GameLayerMediator.h"
#include "game_view/overlay/GameOverlayMediator.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/win/CommonHUDCoinsPlate.h"
#include "game_view/overlay/win/StandInCoinsPlate.h"
#include "mvc/MediatorMap.h"

namespace game {

std::shared_ptr<IGameLayer> GameViews::createGameLayer() {
    if (overlayServices && overlayServices->coinsPlate) return std::make_shared<GameLayer>(overlayServices);
    // The victory's coins fly into the application's common HUD, or, without
    // one, into a plate of their own.
    auto services = std::make_shared<OverlayServices>(overlayServices ? *overlayServices : OverlayServices());
    std::shared_ptr<IVictoryCoinsPlate> plate;
    if (ICommonHUD* hud = CommonHUD::instance())
        plate = std::make_shared<CommonHUDCoinsPlate>(*hud);
    else
        plate = std::make_shared<StandInCoinsPlate>();
    services->coinsPlate = plate.get();
    // The copy names its plate only by raw pointer, so this pointer's deleter holds both: the
    // plate lives until the last holder of the services lets go, and the copy is released before
    // the plate.
    return std::make_shared<GameLayer>(std::shared_ptr<const OverlayServices>(
        services.get(), [services, plate](const OverlayServices*) mutable {
            services.reset();
            plate.reset();
        }));
}

void GameViews::mapMediators(mvc::MediatorMap& map) {
    // An absent record is left unmapped instead of being mapped as null.
    if (fieldLearning) map.injector().mapValue<IFieldLearning>(fieldLearning);
    if (hudLessons) map.injector().mapValue<IHudLessons>(hudLessons);
    map.map<GameLayer, GameLayerMediator>();
    map.map<GameOverlayView, GameOverlayMediator>();
    mapFieldMediators(map);
    map.map<StarlingGameBackgroundView, GameBackgroundMediator>();
    map.map<StarlingGameHUDView, GameHUDMediator>();
}

}  // namespace game
