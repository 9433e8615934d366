#include "game_management/module/standin/StandInGameLayer.h"

#include "game_management/module/standin/StandInViews.h"

#include <algorithm>

namespace game {

std::shared_ptr<StandInGameLayer> StandInGameLayer::withStandInViews() {
    auto layer = std::make_shared<StandInGameLayer>();
    // Added bottom to top, the order in which `views` lists them.
    layer->addView(std::make_shared<StandInBackgroundView>());
    layer->addView(std::make_shared<StandInFieldView>());
    layer->addView(std::make_shared<StandInHUDView>());
    layer->addView(std::make_shared<StandInOverlayView>());
    return layer;
}

void StandInGameLayer::addView(std::shared_ptr<mvc::IView> view) {
    if (!view) return;
    views_.push_back(view);
    // A copy, so a watcher may unwatch during the loop; one removed that way is still called for
    // this view.
    auto watchers = watchers_;
    for (auto& [id, w] : watchers)
        if (w.added) w.added(view);
}

void StandInGameLayer::removeView(const std::shared_ptr<mvc::IView>& view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    views_.erase(it);
    auto watchers = watchers_;
    for (auto& [id, w] : watchers)
        if (w.removed) w.removed(view);
}

mvc::IViewRoot::WatchId StandInGameLayer::watch(ViewListener added, ViewListener removed) {
    // Ids count up from 1 and are not reused after `unwatch`.
    watchers_[++next_] = {std::move(added), std::move(removed)};
    return next_;
}

void StandInGameLayer::forEachView(const ViewListener& visit) const {
    auto self = std::const_pointer_cast<StandInGameLayer>(shared_from_this());
    visit(self);
    auto views = views_;
    for (const auto& v : views) visit(v);
}

}  // namespace game
