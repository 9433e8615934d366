#pragma once

#include <memory>

#include "game_management/module/outside/OutsideServices.h"
#include "game_view/field/GameFieldMediator.h"
#include "graphics/parallax/Parallax.h"
#include "runtime/Juggler.h"

namespace game {

// The round's card parallax: the layered device-motion parallax that moves the
// field's card layers. The round's context sets its layer settings, the game
// layer's mediator advances it on the shared animator, the field mediator
// starts it when the deal ends and holds it still while the round is paused.
class CardsLayersParallax : public ICardsParallax, public IFieldParallax, public runtime::IAnimatable {
public:
    // Over the device's motion by default.
    explicit CardsLayersParallax(std::shared_ptr<LayersParallax> layers = nullptr);

    void setLayersConfig(const CardsParallaxLayers& config) override;
    std::shared_ptr<LayersParallax> layers() const override { return layers_; }
    void start() override;
    void stop() override;
    void advanceTime(double time) override;
    void destroy() override;

private:
    std::shared_ptr<LayersParallax> layers_;
};

}  // namespace game
