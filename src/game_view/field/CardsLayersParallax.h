#pragma once

#include <memory>

#include "game_management/module/outside/OutsideServices.h"
#include "game_view/background/StarlingGameBackgroundView.h"
#include "game_view/field/GameFieldMediator.h"
#include "graphics/parallax/Parallax.h"
#include "runtime/Juggler.h"

namespace game {

// The round's device-motion parallax: the layered parallax that moves the
// field's card layers, and the tilt the scenery moves against (the other way).
// The round's context sets its layer settings, the game layer's mediator
// advances it on the shared animator, the field mediator starts it when the
// deal ends and holds it still while the round is paused.
class CardsLayersParallax : public ICardsParallax,
                            public IFieldParallax,
                            public ISceneryParallax,
                            public runtime::IAnimatable {
public:
    // Over the device's motion by default.
    explicit CardsLayersParallax(std::shared_ptr<LayersParallax> layers = nullptr);

    void setLayersConfig(const CardsParallaxLayers& config) override;
    std::shared_ptr<LayersParallax> layers() const override { return layers_; }
    void start() override;
    void stop() override;
    void advanceTime(double time) override;
    void destroy() override;

    // The scenery's side: the smoothed tilt, and a listener told after every update.
    double getX() const override;
    double getY() const override;
    std::function<void()> onChange(std::function<void()> listener) override;

private:
    std::shared_ptr<LayersParallax> layers_;
};

}  // namespace game
