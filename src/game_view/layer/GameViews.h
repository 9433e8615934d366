#pragma once

#include <memory>

#include "game_management/module/outside/IGameLayer.h"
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
};

}  // namespace game
