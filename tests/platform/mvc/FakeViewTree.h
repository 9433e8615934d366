/*
 * Provides an in-memory view tree for tests that need views to join and leave. The root keeps a
 * top view and a table of listener pairs; changing a parent's children through it reports the
 * whole affected branch to each watcher, and a separate visit covers views already present.
 * Children pushed straight into a view are not reported.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mvc/IViewRoot.h"

namespace mvctest {

// A minimal view tree: views with children, and a root that reports what joins and leaves it.
struct FakeView : mvc::IView {
    explicit FakeView(std::string n = {}) : name(std::move(n)) {}
    std::string name;
    std::vector<std::shared_ptr<FakeView>> children;
};
// The derived views add nothing but a type, so mappings by view class can be told apart.
struct HudView : FakeView {
    using FakeView::FakeView;
};
struct FieldView : FakeView {
    using FakeView::FakeView;
};
struct BigFieldView : FieldView {
    using FieldView::FieldView;
};

class FakeRoot : public mvc::IViewRoot {
public:
    explicit FakeRoot(std::shared_ptr<FakeView> top) : top_(std::move(top)) {}

    WatchId watch(ViewListener added, ViewListener removed) override {
        // Ids count up from 1 and are not reused, so a stale id cannot remove a newer watcher.
        watchers_[++next_] = {std::move(added), std::move(removed)};
        return next_;
    }
    void unwatch(WatchId id) override { watchers_.erase(id); }
    void forEachView(const ViewListener& visit) const override { walk(top_, visit); }

    void add(const std::shared_ptr<FakeView>& parent, const std::shared_ptr<FakeView>& child) {
        parent->children.push_back(child);
        // Iterates over a copy, so a listener may watch or unwatch during the call without
        // invalidating the loop.
        auto watchers = watchers_;
        for (auto& [id, w] : watchers) walk(child, w.first);
    }
    void remove(const std::shared_ptr<FakeView>& parent, const std::shared_ptr<FakeView>& child) {
        std::erase(parent->children, child);
        auto watchers = watchers_;
        for (auto& [id, w] : watchers) walk(child, w.second);
    }
    std::size_t watcherCount() const { return watchers_.size(); }

private:
    // Visits a parent before its children, which fixes the order of reports.
    static void walk(const std::shared_ptr<FakeView>& v, const ViewListener& visit) {
        visit(v);
        for (const auto& c : v->children) walk(c, visit);
    }
    std::shared_ptr<FakeView> top_;
    std::map<WatchId, std::pair<ViewListener, ViewListener>> watchers_;
    WatchId next_ = 0;
};

}  // namespace mvctest
