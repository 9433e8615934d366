#pragma once

#include <memory>

#include "game_management/module/outside/IGameLayer.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/hud/GameHUDMediator.h"
#include "game_view/overlay/OverlayServices.h"

namespace game {

// The level screen's views for a round: the game layer with its four views,
// and the pairing of the layer and each view with its mediator. The hub gives
// one to every round it makes.
class GameViews : public IGameViews {
public:
    std::shared_ptr<IGameLayer> createGameLayer() override;
    void mapMediators(mvc::MediatorMap& map) override;

    // What the top overlay reaches outside the round (sounds, texts, the
    // common HUD's coins plate, the win-bonus ad); none: stand-ins.
    std::shared_ptr<const OverlayServices> overlayServices;
    // The tutorial's one-time lessons of the field (bonus cards, undo) and of
    // the HUD (wild card, undo), given to each round's mediators; none: the
    // mediators' own run-long records.
    std::shared_ptr<IFieldLearning> fieldLearning;
    std::shared_ptr<IHudLessons> hudLessons;
};

}  // namespace game
