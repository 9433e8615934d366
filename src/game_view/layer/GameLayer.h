#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "screen/layers/AbstractLayer.h"
#include "display/DisplayObject.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_view/layer/ISceneryView.h"
#include "mvc/IView.h"

namespace game {

struct OverlayServices;

// The level screen: one full-screen layer for the length of a round, holding
// the round's four views bottom to top (the scenery, the card field with its
// deck, the level HUD, the top overlay) on its GPU sprite. The round's context
// uses it as its context view; its mediator map pairs the layer and each view
// with their mediators.
//
// A view that is not yet a display object (a stand-in) is paired like the
// others but draws nothing.
class GameLayer : public AbstractLayer, public IGameLayer, public mvc::IView {
public:
    explicit GameLayer(std::shared_ptr<const OverlayServices> overlayServices = {});
    ~GameLayer() override;

    // The scenery pauses while a dialog is over the layer and resumes when the
    // last one has closed.
    void onDialogShown() override;
    void onDialogHided() override;
    bool storeToStack() override { return false; }
    std::string layerName() const override { return "GameLayer"; }
    // The base layer's teardown (the GPU sprite disposed with the four views),
    // then the scenery's own; later calls do nothing.
    void destroy() override;
    bool destroyed() const { return destroyed_; }

    std::vector<std::shared_ptr<mvc::IView>> views() const override { return views_; }
    WatchId watch(ViewListener added, ViewListener removed) override;
    void unwatch(WatchId id) override;
    void forEachView(const ViewListener& visit) const override;

    const std::shared_ptr<mvc::IView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<mvc::IView>& gameFieldView() const { return gameFieldView_; }
    // The first view of the class, or null.
    template <typename V>
    std::shared_ptr<V> findView() const {
        for (const auto& v : views_)
            if (auto t = std::dynamic_pointer_cast<V>(v)) return t;
        return nullptr;
    }

private:
    // Puts the view on top of the others: on the GPU sprite when it draws, in
    // the list of paired views when it is a view of the round.
    template <typename V>
    std::shared_ptr<V> mount(std::shared_ptr<V> view) {
        if constexpr (std::is_base_of_v<display::DisplayObject, V>) starlingSprite_->addChild(view);
        if constexpr (std::is_base_of_v<mvc::IView, V>) views_.push_back(view);
        return view;
    }

    std::shared_ptr<mvc::IView> backgroundView_;
    std::shared_ptr<mvc::IView> gameFieldView_;
    std::vector<std::shared_ptr<mvc::IView>> views_;
    WatchId nextWatch_ = 0;
    bool destroyed_ = false;
};

}  // namespace game
