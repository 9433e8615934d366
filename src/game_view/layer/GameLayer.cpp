#include "game_view/layer/GameLayer.h"

#include "game_management/module/standin/StandInViews.h"
#include "game_view/background/StarlingGameBackgroundView.h"
#include "game_view/field/GameFieldView.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/overlay/GameOverlayView.h"

namespace game {

GameLayer::GameLayer(std::shared_ptr<const OverlayServices> overlayServices) {
    // Bottom to top: the scenery, the card field with its deck, the level HUD
    // and the top overlay.
    backgroundView_ = mount(std::make_shared<StarlingGameBackgroundView>());
    gameFieldView_ = mount(std::make_shared<GameFieldView>());
    auto hud = mount(std::make_shared<StarlingGameHUDView>());
    auto overlay = mount(std::make_shared<GameOverlayView>(std::move(overlayServices)));
    // The tutorial's banner over the field leaves the HUD's meters in sight.
    overlay->keepTheBannerOff(
        [weak = std::weak_ptr<StarlingGameHUDView>(hud)](const display::DisplayObject* space) {
            auto shown = weak.lock();
            return shown ? shown->topRowAtRest(space) : std::vector<display::Rectangle>();
        });
}

GameLayer::~GameLayer() = default;

void GameLayer::onDialogShown() {
    AbstractLayer::onDialogShown();
    if (auto* scenery = dynamic_cast<ISceneryView*>(backgroundView_.get())) scenery->pause();
}

void GameLayer::onDialogHided() {
    AbstractLayer::onDialogHided();
    if (auto* scenery = dynamic_cast<ISceneryView*>(backgroundView_.get())) scenery->unpause();
}

void GameLayer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    AbstractLayer::destroy();
    if (auto* scenery = dynamic_cast<ISceneryView*>(backgroundView_.get())) scenery->destroy();
    backgroundView_.reset();
}

mvc::IViewRoot::WatchId GameLayer::watch(ViewListener, ViewListener) {
    // The views are made with the layer and stay until the round's context is
    // gone, so no view joins later and none is reported leaving: the
    // context's teardown destroys the mediators.
    return ++nextWatch_;
}

void GameLayer::unwatch(WatchId) {}

void GameLayer::forEachView(const ViewListener& visit) const {
    auto self = std::dynamic_pointer_cast<GameLayer>(const_cast<GameLayer*>(this)->sharedSelf());
    if (self) visit(std::static_pointer_cast<mvc::IView>(self));
    auto views = views_;
    for (const auto& v : views) visit(v);
}

}  // namespace game
