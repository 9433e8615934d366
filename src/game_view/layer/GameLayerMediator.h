#pragma once

#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"

namespace runtime {
class IAnimatable;
}

namespace game {

class GameLayer;
class ICardsParallax;

// The game layer's partner in the round's context: keeps the round's
// device-motion parallax advancing on the shared animator for the length of
// the round, and tears the layer down with the context. Without a parallax
// (none injected) it registers and destroys nothing of it.
class GameLayerMediator : public mvc::Mediator, public IDestroyable {
public:
    explicit GameLayerMediator(mvc::Injector& injector);
    void initialize() override;
    // Unregisters and destroys the parallax, destroys the layer (a second
    // destroy of the layer does nothing), then forgets both. Idempotent.
    void destroy() override;

private:
    std::shared_ptr<GameLayer> view_;
    std::shared_ptr<ICardsParallax> parallax_;
    runtime::IAnimatable* animated_ = nullptr;
};

}  // namespace game
