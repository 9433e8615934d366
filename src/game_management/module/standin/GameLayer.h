#pragma once

#include <map>
#include <memory>
#include <vector>

#include "mvc/IView.h"
#include "mvc/IViewRoot.h"

namespace game {

// The round's full-screen layer: the root of the round's views, and a view of
// its own. Until the field view exists it is a flat list of views.
class GameLayer : public mvc::IView, public mvc::IViewRoot, public std::enable_shared_from_this<GameLayer> {
public:
    void addView(std::shared_ptr<mvc::IView> view);
    void removeView(const std::shared_ptr<mvc::IView>& view);
    const std::vector<std::shared_ptr<mvc::IView>>& views() const { return views_; }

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
};

}  // namespace game
