#pragma once

#include "game_management/module/outside/IGameLayer.h"

namespace game {

// The level screen's views for a round: the game layer with its four views,
// and the pairing of the layer and each view with its mediator. The hub gives
// one to every round it makes.
class GameViews : public IGameViews {
public:
    std::shared_ptr<IGameLayer> createGameLayer() override;
    void mapMediators(mvc::MediatorMap& map) override;
};

}  // namespace game
