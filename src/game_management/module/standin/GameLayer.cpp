/*
 * Holds a flat list of views in the order they were added and tells the watchers of additions and
 * removals. Loops run over copies, so a callback may change the views or watchers.
 */
#include "game_management/module/standin/GameLayer.h"

#include <algorithm>

namespace game {

void GameLayer::addView(std::shared_ptr<mvc::IView> view) {
    if (!view) return;
    views_.push_back(view);
    auto watchers = watchers_;
    for (auto& [id, w] : watchers)
        if (w.added) w.added(view);
}

void GameLayer::removeView(const std::shared_ptr<mvc::IView>& view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    views_.erase(it);
    auto watchers = watchers_;
    for (auto& [id, w] : watchers)
        if (w.removed) w.removed(view);
}

mvc::IViewRoot::WatchId GameLayer::watch(ViewListener added, ViewListener removed) {
    watchers_[++next_] = {std::move(added), std::move(removed)};
    return next_;
}

void GameLayer::forEachView(const ViewListener& visit) const {
    // The layer must be owned by a `shared_ptr`, or `shared_from_this` throws; the cast drops
    // const for the listener's parameter.
    auto self = std::const_pointer_cast<GameLayer>(shared_from_this());
    visit(self);
    auto views = views_;
    for (const auto& v : views) visit(v);
}

}  // namespace game
