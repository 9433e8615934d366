#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui {

// Keeps one item renderer per visible item of a list and reuses the renderers
// of items that scrolled out for items that scrolled in, so a list of a
// thousand rows makes only as many renderers as fit on screen.
template <class Renderer>
class RendererRecycler {
public:
    using Ptr = std::shared_ptr<Renderer>;
    std::function<Ptr()> create;                        // a new renderer
    std::function<void(Renderer&, std::size_t)> assign;  // show item `index`
    std::function<void(Renderer&)> park;                 // hide an idle renderer

    // Makes [first, last) the visible items.
    void update(std::size_t first, std::size_t last) {
        for (auto it = active_.begin(); it != active_.end();) {
            if (it->first < first || it->first >= last) {
                if (park) park(*it->second);
                idle_.push_back(it->second);
                it = active_.erase(it);
            } else {
                ++it;
            }
        }
        for (std::size_t i = first; i < last; ++i) {
            if (active_.count(i)) continue;
            Ptr r;
            if (!idle_.empty()) {
                r = idle_.back();
                idle_.pop_back();
            } else {
                r = create();
                ++created_;
            }
            active_[i] = r;
            if (assign) assign(*r, i);
        }
    }
    // Every visible item shows its data again (the data changed), renderers kept.
    void refresh() {
        for (auto& [i, r] : active_)
            if (assign) assign(*r, i);
    }
    // Drops the mapping so every item is assigned again on the next update.
    void invalidate() {
        for (auto& [i, r] : active_) {
            if (park) park(*r);
            idle_.push_back(r);
        }
        active_.clear();
    }

    Renderer* rendererFor(std::size_t index) const {
        auto it = active_.find(index);
        return it == active_.end() ? nullptr : it->second.get();
    }
    const std::map<std::size_t, Ptr>& active() const { return active_; }
    const std::vector<Ptr>& idle() const { return idle_; }
    std::size_t created() const { return created_; }

private:
    std::map<std::size_t, Ptr> active_;
    std::vector<Ptr> idle_;
    std::size_t created_ = 0;
};

}  // namespace ui
