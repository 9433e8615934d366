/*
 * Tests the gesture manager and the tap, swipe and pan gestures against a fake tree of rectangles,
 * with no rendering involved. A touch goes to the manager, which asks its hit testers for the
 * object under the point and then offers the touch to gestures on that object and its ancestors.
 * The fixture shares one tree and one manager within a test, so the table tests remove each
 * gesture before making the next. Positions and times are given by hand, which makes slop, speed
 * and duration limits repeatable.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gesture/GestureManager.h"

using gesture::GestureState;
using gesture::Touch;

namespace {

// A tree of rectangles: the last node added that holds the point is on top.
struct FakeTree : gesture::IHitTester {
    struct Node {
        double x, y, w, h;
        const void* parent;
    };
    // Insertion order is stacking order: a parent has to be listed before its children, or its
    // larger rectangle would hide them.
    std::vector<std::pair<const void*, Node>> nodes;
    const void* hitTest(double px, double py) override {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const Node& n = it->second;
            // Right and bottom edges are excluded. With the button at 150 and 50 wide, x = 199
            // hits it and x = 200 falls to the panel.
            if (px >= n.x && py >= n.y && px < n.x + n.w && py < n.y + n.h) return it->first;
        }
        return nullptr;
    }
    const void* parentOf(const void* o) override {
        for (auto& [k, n] : nodes)
            if (k == o) return n.parent;
        // Null ends the climb, both for a root and for an object this tree does not know.
        return nullptr;
    }
};

// Just their addresses matter, as identities for tree nodes and gesture targets; the values are
// never read.
int root, panel, button, overlay;

// Plays one finger through the manager and collects the states a gesture reported.
std::vector<GestureState> play(gesture::GestureManager& m, gesture::Gesture& g, const std::vector<Touch>& pts) {
    // The first point is the press, the last the release, and those between are moves, so two
    // points give no move. The list must not be empty.
    std::vector<GestureState> seen;
    g.onState = [&](gesture::Gesture&, GestureState s) { seen.push_back(s); };
    m.touchBegan(pts.front());
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) m.touchMoved(pts[i]);
    m.touchEnded(pts.back());
    // The callback refers to the local list, so it is dropped before that list goes out of scope.
    g.onState = nullptr;
    return seen;
}

Touch at(double x, double y, int64_t ms) { return Touch{1, x, y, ms}; }

}  // namespace

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        // Nested rectangles: (160, 160) hits the button, (200, 200) the panel and (600, 500) the
        // root.
        tree.nodes = {{&root, {0, 0, 800, 600, nullptr}}, {&panel, {100, 100, 400, 300, &root}},
                      {&button, {150, 150, 50, 50, &panel}}};
        manager.addHitTester(&tree, 0);
    }
    FakeTree tree;
    gesture::GestureManager manager;
};

TEST_F(Gestures, TapTable) {
    struct Case {
        const char* what;
        std::vector<Touch> pts;
        std::vector<GestureState> expected;
    };
    // A drift of (10, 5) is tolerated while 30 pixels fails, and the failure is reported once
    // although the finger lifts later. The last row reports nothing at all, because the root is
    // hit and the search for gestures goes up from there, never down to the button.
    const std::vector<Case> cases = {
        {"still and quick", {at(160, 160, 0), at(160, 160, 100)}, {GestureState::Recognized}},
        {"jitter inside the slop", {at(160, 160, 0), at(170, 165, 50), at(168, 163, 120)}, {GestureState::Recognized}},
        {"moved away", {at(160, 160, 0), at(190, 160, 50), at(190, 160, 120)}, {GestureState::Failed}},
        {"held too long", {at(160, 160, 0), at(160, 160, 2000)}, {GestureState::Failed}},
        {"outside the target", {at(600, 500, 0), at(600, 500, 50)}, {}},
    };
    for (const auto& c : cases) {
        gesture::TapGesture tap(&button);
        manager.add(&tap);
        EXPECT_EQ(play(manager, tap, c.pts), c.expected) << c.what;
        // The return to Possible happens by the end of the touch without a callback, which is why
        // no expected list contains it.
        EXPECT_EQ(tap.state(), GestureState::Possible) << c.what << ": ready for the next touch";
        manager.remove(&tap);
    }
}

TEST_F(Gestures, SwipeTable) {
    struct Case {
        const char* what;
        unsigned direction;
        std::vector<Touch> pts;
        bool recognized;
        double offsetX, offsetY;
    };
    using S = gesture::SwipeGesture;
    // The offset comes from the move that triggers the swipe, with the cross axis zeroed: going
    // from (200, 200) to (230, 202) in 20 ms gives (30, 0), and the later point at 300 adds
    // nothing. The slow drag covers 20 pixels in 200 ms, far below that speed. The "too long" row
    // rests for 600 ms, so its quick finish comes too late.
    const std::vector<Case> cases = {
        {"fast right", S::ANY, {at(200, 200, 0), at(230, 202, 20), at(300, 204, 60)}, true, 30, 0},
        {"fast up", S::VERTICAL, {at(200, 300, 0), at(201, 250, 30), at(201, 200, 60)}, true, 0, -50},
        {"slow drag", S::ANY, {at(200, 200, 0), at(220, 200, 200), at(240, 200, 400)}, false, 0, 0},
        {"wrong direction", S::HORIZONTAL, {at(200, 300, 0), at(200, 250, 30), at(200, 200, 60)}, false, 0, 0},
        {"too long", S::ANY, {at(200, 200, 0), at(200, 200, 600), at(400, 200, 620)}, false, 0, 0},
    };
    for (const auto& c : cases) {
        S swipe(&panel);
        swipe.direction = c.direction;
        manager.add(&swipe);
        // Rows that are not recognized leave these at zero, matching the zero offsets in the
        // table.
        double ox = 0, oy = 0;
        bool recognized = false;
        swipe.onState = [&](gesture::Gesture&, GestureState s) {
            if (s == GestureState::Recognized) {
                recognized = true;
                // Copied inside the callback, since the end of the touch is still to be delivered
                // before the checks.
                ox = swipe.offsetX;
                oy = swipe.offsetY;
            }
        };
        manager.touchBegan(c.pts.front());
        for (std::size_t i = 1; i + 1 < c.pts.size(); ++i) manager.touchMoved(c.pts[i]);
        manager.touchEnded(c.pts.back());
        EXPECT_EQ(recognized, c.recognized) << c.what;
        EXPECT_DOUBLE_EQ(ox, c.offsetX) << c.what;
        EXPECT_DOUBLE_EQ(oy, c.offsetY) << c.what;
        manager.remove(&swipe);
    }
}

TEST_F(Gestures, PanBeginsPastTheSlopAndReportsSteps) {
    gesture::PanGesture pan(&root);
    manager.add(&pan);
    std::vector<std::string> log;
    pan.onState = [&](gesture::Gesture& g, GestureState s) {
        log.push_back(std::string(gesture::stateName(s)) + " " + std::to_string(static_cast<int>(pan.offsetX)));
    };
    manager.touchBegan(at(300, 300, 0));
    manager.touchMoved(at(310, 300, 10));  // inside the slop
    manager.touchMoved(at(330, 300, 20));
    manager.touchMoved(at(320, 300, 30));
    manager.touchEnded(at(320, 300, 40));
    // The first offset is measured from the press (330 - 300 = 30), not from the silent move to
    // 310. Later ones are steps from the previous point, so 330 to 320 gives -10, and a release on
    // the same spot repeats that last step.
    EXPECT_EQ(log, (std::vector<std::string>{"began 30", "changed -10", "ended -10"}));
    EXPECT_EQ(pan.state(), GestureState::Possible);
}

TEST_F(Gestures, TouchesReachTheHitObjectAndItsAncestorsByTreePriority) {
    gesture::TapGesture onButton(&button), onPanel(&panel);
    manager.add(&onButton);
    manager.add(&onPanel);
    std::vector<std::string> order;
    onButton.onState = [&](gesture::Gesture&, GestureState) { order.push_back("button"); };
    onPanel.onState = [&](gesture::Gesture&, GestureState) { order.push_back("panel"); };
    manager.touchBegan(at(160, 160, 0));
    manager.touchEnded(at(160, 160, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"button", "panel"}));

    // A second tree of higher priority covering the button takes the touch.
    FakeTree top;
    // The overlay covers 140 to 240 and has no parent, so a touch it takes reaches neither the
    // button nor the panel.
    top.nodes = {{&overlay, {140, 140, 100, 100, nullptr}}};
    manager.addHitTester(&top, 5);
    order.clear();
    manager.touchBegan(at(160, 160, 100));
    manager.touchEnded(at(160, 160, 110));
    EXPECT_TRUE(order.empty());
    // Outside the overlay the lower tree answers again.
    manager.touchBegan(at(120, 120, 200));
    manager.touchEnded(at(120, 120, 210));
    EXPECT_EQ(order, (std::vector<std::string>{"panel"}));
    // This tree is a local and dies before the fixture's manager, which must not keep asking it.
    manager.removeHitTester(&top);
}

TEST_F(Gestures, RemovedGestureGetsNoMoreTouches) {
    gesture::PanGesture pan(&panel);
    manager.add(&pan);
    int calls = 0;
    pan.onState = [&](gesture::Gesture&, GestureState) { ++calls; };
    manager.touchBegan(at(200, 200, 0));
    manager.touchMoved(at(260, 200, 10));
    // The 60-pixel move has started the pan. Removing it in the middle of the touch reports no
    // closing state, so the count stays at one.
    EXPECT_EQ(calls, 1);
    manager.remove(&pan);
    manager.touchMoved(at(300, 200, 20));
    manager.touchEnded(at(300, 200, 30));
    EXPECT_EQ(calls, 1);
}
