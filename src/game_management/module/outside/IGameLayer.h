#pragma once

#include <memory>
#include <vector>

#include "mvc/IView.h"
#include "mvc/IViewRoot.h"

namespace mvc {
class MediatorMap;
}

namespace game {

// The round's full-screen layer as the round module sees it: the context view
// under which the round's views are paired with their mediators, shown by the
// layer manager for the length of the round. `destroy` may run more than once
// (the layer manager and the round's teardown both call it); later calls do
// nothing.
class IGameLayer : public mvc::IViewRoot {
public:
    virtual void destroy() = 0;
    // The round's views (for tools and tests), bottom to top.
    virtual std::vector<std::shared_ptr<mvc::IView>> views() const = 0;
};

// Where a round's views come from: the layer with its views, and the pairing
// of each view class with its mediator in the round's context. Without one a
// round runs on the module's stand-in views.
class IGameViews {
public:
    virtual ~IGameViews() = default;
    virtual std::shared_ptr<IGameLayer> createGameLayer() = 0;
    virtual void mapMediators(mvc::MediatorMap& map) = 0;
};

}  // namespace game
