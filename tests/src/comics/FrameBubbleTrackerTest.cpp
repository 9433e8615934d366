// The bubble tracker: which bubbles a page's frames release, in what order,
// and which ones wait for a tap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "comics/FrameBubbleTracker.h"

namespace {

using game::BubbleConfig;
using game::FrameBubbleTracker;
using game::FrameConfig;

// Fills in only the id and the timing; the order of the list is the order in the document.
FrameConfig page(const std::vector<std::pair<std::string, double>>& bubbles) {
    FrameConfig config;
    for (const auto& [id, timing] : bubbles) {
        BubbleConfig b;
        b.id = id;
        b.timing = timing;
        config.bubbles.push_back(b);
    }
    return config;
}

// The two lists grow together: entry i of both belongs to the same bubble.
struct Released {
    std::vector<std::string> ids;
    std::vector<bool> animated;
};


class Tracker : public ::testing::Test {
protected:
    // The handler writes into the fixture, which outlives the trackers that the tests hold as
    // locals.
    void attach(FrameBubbleTracker& tracker) {
        tracker.setOnBubbleTracked([this](const BubbleConfig& b, bool animate) {
            released.ids.push_back(b.id);
            released.animated.push_back(animate);
        });
    }
    Released released;
};

TEST_F(Tracker, FramesReleaseBubblesInAscendingTimingAsTheyPass) {
    // Given out of order, so the release order below has to come from the timings.
    FrameBubbleTracker tracker(page({{"late", 120}, {"early", 30}, {"mid", 60}}));
    attach(tracker);
    for (int frame = 1; frame < 30; ++frame) tracker.updateFrame(frame);
    EXPECT_TRUE(released.ids.empty());
    tracker.updateFrame(30);
    EXPECT_EQ(released.ids, (std::vector<std::string>{"early"}));
    // A jump over several timings releases them all at once, earliest first.
    tracker.updateFrame(200);
    EXPECT_EQ(released.ids, (std::vector<std::string>{"early", "mid", "late"}));
    EXPECT_EQ(released.animated, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(tracker.remaining(), 0u);
    // With nothing left to wait for, the current timing is 0.
    EXPECT_EQ(tracker.currentTiming(), 0);
}

TEST_F(Tracker, BubblesOfOneWholeFrameKeepTheDocumentsOrder) {
    // 40.2 and 40.9 are the same whole frame: the document's order decides, on every run.
    FrameBubbleTracker tracker(page({{"a", 40.9}, {"b", 40.2}, {"c", 40}, {"d", 12}}));
    attach(tracker);
    // Timings are cut to whole frames, not rounded: 40.9 counts as 40 and is due now, not at frame
    // 41.
    tracker.updateFrame(40);
    EXPECT_EQ(released.ids, (std::vector<std::string>{"d", "a", "b", "c"}));
}

TEST_F(Tracker, AMissingOrSubFrameTimingHoldsBackThePageUntilATap) {
    // Each of these gives no frame from 1 up. Such a bubble stands before all the others and never
    // comes due, so the ones at 30 and 90 wait behind it.
    for (double blocker : {double(NAN), 0.0, 0.5, -3.0}) {
        // The four rounds share one fixture, so what the round before released is cleared first.
        released = {};
        FrameBubbleTracker tracker(page({{"first", 30}, {"blocker", blocker}, {"last", 90}}));
        attach(tracker);
        for (int frame = 1; frame <= 300; ++frame) tracker.updateFrame(frame);
        EXPECT_TRUE(released.ids.empty()) << blocker;
        EXPECT_EQ(tracker.currentTiming(), 0);
        // The tap shows every bubble at once, the latest first, without animation.
        tracker.gotoFinish();
        EXPECT_EQ(released.ids, (std::vector<std::string>{"last", "first", "blocker"})) << blocker;
        EXPECT_EQ(released.animated, (std::vector<bool>{false, false, false}));
        tracker.gotoFinish();
        EXPECT_EQ(released.ids.size(), 3u) << "a second tap shows nothing again";
    }
}

TEST_F(Tracker, TapAfterSomeFramesShowsOnlyWhatIsLeft) {
    FrameBubbleTracker tracker(page({{"a", 10}, {"b", 50}, {"c", 90}}));
    attach(tracker);
    // One call at frame 55 releases the bubbles of 10 and 50, both animated; only the one of 90 is
    // left for the tap.
    tracker.updateFrame(55);
    tracker.gotoFinish();
    EXPECT_EQ(released.ids, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(released.animated, (std::vector<bool>{true, true, false}));
    // A frame far past every timing checks that the tap has emptied the list for updateFrame too.
    tracker.updateFrame(1000);
    EXPECT_EQ(released.ids.size(), 3u);
}

TEST_F(Tracker, DestroyedTrackerReleasesNothing) {
    FrameBubbleTracker tracker(page({{"a", 10}}));
    attach(tracker);
    // The handler stays attached, so the silence below, on a due frame and on a tap, comes from
    // destroy() itself.
    tracker.destroy();
    tracker.updateFrame(20);
    tracker.gotoFinish();
    EXPECT_TRUE(released.ids.empty());
}

}  // namespace
