#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game_management/module/outside/IGameLayer.h"
#include "mvc/IView.h"

namespace game {

// The round's layer when nothing gives it real views (tools and the module's
// own tests): the root of the round's stand-in views, and a view of its own;
// a flat list of views that draws nothing.
class StandInGameLayer : public mvc::IView, public IGameLayer, public std::enable_shared_from_this<StandInGameLayer> {
public:
    // The four stand-in views: scenery, field, HUD, overlay.
    static std::shared_ptr<StandInGameLayer> withStandInViews();

    void addView(std::shared_ptr<mvc::IView> view);
    void removeView(const std::shared_ptr<mvc::IView>& view);
    std::vector<std::shared_ptr<mvc::IView>> views() const override { return views_; }
    void destroy() override { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

    WatchId watch(ViewListener added, ViewListener removed) override;
    void unwatch(WatchId id) override { watchers_.erase(id); }
    void forEachView(const ViewListener& visit) const override;

private:
    struct Watcher {
        ViewListener added, removed;
    };
    std::vector<std::shared_ptr<mvc::IView>> views_;
    std::map<WatchId, Watcher> watchers_;
    WatchId next_ = 0;
    bool destroyed_ = false;
};

}  // namespace game
