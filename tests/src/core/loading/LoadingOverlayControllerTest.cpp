/*
 * Exercises the LoadingOverlayController against a fake view: processes, known by their address,
 * turn the overlay on and off, the view can be exchanged, and state changes reach listeners. The
 * fake changes its state inside show and hide and tells its status listeners before returning, so
 * expectations can directly follow the calls.
 */
#include "core/loading/LoadingOverlayController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

// A view that switches state at once and records what it was told.
class FakeOverlayView : public ILoadingOverlayView {
public:
    const LoadingOverlayState* state() const override { return state_; }
    void show() override {
        // The flag is read at the moment of the call, so the recorded text shows whether it was
        // set before show.
        calls.push_back(transparent_ ? "show see-through" : "show");
        setState(LoadingOverlayState::SHOWN);
    }
    void hide() override {
        calls.push_back("hide");
        setState(LoadingOverlayState::HIDDEN);
    }
    int addStatusListener(std::function<void()> l) override {
        listeners_[++next_] = std::move(l);
        return next_;
    }
    void removeStatusListener(int id) override { listeners_.erase(id); }
    bool transparent() const override { return transparent_; }
    void setTransparent(bool t) override { transparent_ = t; }
    void setState(const LoadingOverlayState* s) {
        state_ = s;
        // Walking a copy lets a listener add or remove listeners during its call without
        // invalidating the loop. One removed meanwhile is still called in this round.
        auto copy = listeners_;
        for (auto& [id, l] : copy) l();
    }
    std::vector<std::string> calls;
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    const LoadingOverlayState* state_ = LoadingOverlayState::HIDDEN;
    bool transparent_ = false;
    std::map<int, std::function<void()>> listeners_;
    int next_ = 0;
};

TEST(LoadingOverlayController, CountsProcessesByKey) {
    auto view = std::make_shared<FakeOverlayView>();
    LoadingOverlayController overlay(view);
    // Drops whatever the constructor told the view, so the checks see only the effect of the
    // processes.
    view->calls.clear();
    int a = 0, b = 0, never = 0;

    overlay.addLoadingProcess(&a);
    overlay.addLoadingProcess(&a);  // adding twice does not nest
    overlay.addLoadingProcess(&b);
    EXPECT_EQ(overlay.processCount(), 2u);
    // An unknown key changes nothing, and after a leaves, b still holds the overlay, so no "hide"
    // is recorded yet.
    overlay.removeLoadingProcess(&never);
    overlay.removeLoadingProcess(&a);
    EXPECT_EQ(view->calls, std::vector<std::string>{"show"});
    EXPECT_TRUE(overlay.hasProcess(&b));
    overlay.removeLoadingProcess(&b);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(overlay.processCount(), 0u);
    EXPECT_EQ(overlay.state(), LoadingOverlayState::HIDDEN);
}

TEST(LoadingOverlayController, FirstProcessDecidesSeeThroughAndNewViewFollowsTheState) {
    auto first = std::make_shared<FakeOverlayView>();
    LoadingOverlayController overlay(first);
    int social = 0;
    overlay.addLoadingProcess(&social, false);
    EXPECT_EQ(first->calls.back(), "show see-through");
    EXPECT_EQ(overlay.state(), LoadingOverlayState::SHOWN);

    auto second = std::make_shared<FakeOverlayView>();
    overlay.setView(second);
    // The new view is shown at once without a new process, and as a plain "show": the see-through
    // setting is not carried over.
    EXPECT_EQ(second->calls, std::vector<std::string>{"show"});
    EXPECT_EQ(first->listenerCount(), 0u);
    second->setState(LoadingOverlayState::HIDING);
    EXPECT_EQ(overlay.state(), LoadingOverlayState::HIDING);
}

TEST(LoadingOverlayController, StateListenersHonourTheirFilterAndAreHeldWeakly) {
    auto view = std::make_shared<FakeOverlayView>();
    LoadingOverlayController overlay(view);
    std::vector<std::string> heard;
    // These pointers only serve as owners: a listener lasts as long as its owner does, and the
    // numbers are never read.
    auto all = std::make_shared<int>(0);
    auto shownOnly = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    overlay.addStateListener(all, [&](const LoadingOverlayState* s) { heard.push_back(std::string("all ") + s->name()); });
    overlay.addStateListener(shownOnly, [&](const LoadingOverlayState* s) { heard.push_back("shown"); },
                             LoadingOverlayState::SHOWN);
    overlay.addStateListener(gone, [&](const LoadingOverlayState*) { heard.push_back("gone"); });
    gone.reset();
    view->setState(LoadingOverlayState::SHOWING);
    view->setState(LoadingOverlayState::SHOWN);
    // Sorting makes the check independent of the order in which listeners run. SHOWING gives one
    // entry and SHOWN two.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"all SHOWING", "all SHOWN", "shown"}));
}

}  // namespace
}  // namespace game
