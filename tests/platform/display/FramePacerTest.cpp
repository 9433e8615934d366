/*
 * Feeds FramePacer made-up frame times and checks, after each frame, whether it asks for the next
 * animation frame (a wait of 0) or for the longer wait of rest. No clock is read and nothing
 * sleeps: the times passed in are all the test supplies, and they only grow for one pacer. The
 * first test plays tables of frames, the second an input that comes between two frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/FramePacer.h"

namespace {

using display::FramePacer;

// One frame as the loop reports it: when it ended, its input, what share of the
// picture it redrew, whether the game was at rest; and the wait expected after it.
struct Frame {
    double at;
    bool input;
    double redrawn;
    bool atRest;
    bool rests;  // a wait of the rest's period, else the next animation frame
};

struct Case {
    std::string name;
    std::vector<Frame> frames;
};

TEST(FramePacer, SlowsOnlyOnceThePageIsLeftAloneWithLittleChangingAndWakesOnAnyChangeOfThat) {
    const double rest = 1.0 / FramePacer::kRestFramesPerSecond;
    // A quarter of the threshold and twice it stay on either side if kLargeChange is tuned. The
    // frame times below are fixed, though, and count on a quiet time of about 2 s.
    const double small = FramePacer::kLargeChange / 4, large = FramePacer::kLargeChange * 2;
    const std::vector<Case> cases = {
        {"a still page rests once the quiet time has passed, not before",
         {{0.0, false, 0, true, false}, {1.9, false, 0, true, false}, {2.0, false, 0, true, true}, {2.2, false, 0, true, true}}},
        {"small changes (a map's sparkle) do not keep it awake",
         {{0.0, false, small, true, false}, {1.0, false, small, true, false}, {2.5, false, small, true, true}}},
        {"a large change wakes it and starts the quiet time again",
         {{0.0, false, 0, true, false}, {3.0, false, 0, true, true}, {3.1, false, large, true, false},
          {4.9, false, small, true, false}, {5.2, false, small, true, true}}},
        {"input wakes it and starts the quiet time again",
         {{0.0, false, 0, true, false}, {3.0, false, 0, true, true}, {3.1, true, 0, true, false},
          {5.0, false, 0, true, false}, {5.2, false, 0, true, true}}},
        {"a game that is loading never rests, and rests a quiet time after",
         {{0.0, false, 0, false, false}, {5.0, false, 0, false, false}, {6.9, false, 0, true, false},
          {7.1, false, 0, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("the frame at " + std::to_string(f.at) + " s");
            // next() has to run first, since resting() is expected to tell the state that this
            // frame led to.
            EXPECT_DOUBLE_EQ(pacer.next(f.at, f.input, f.redrawn, f.atRest), f.rests ? rest : 0.0);
            EXPECT_EQ(pacer.resting(), f.rests);
        }
    }
}

TEST(FramePacer, InputBetweenFramesEndsTheRestAtOnce) {
    FramePacer pacer;
    pacer.next(0, false, 0, true);
    ASSERT_GT(pacer.next(3, false, 0, true), 0);
    // The following frame reports no input, so the pacer must remember this call. The quiet time
    // runs from 3.05: at 5.0 only 1.95 s have passed, at 5.1 it is 2.05 s.
    pacer.woken(3.05);
    EXPECT_EQ(pacer.next(3.1, false, 0, true), 0);
    EXPECT_EQ(pacer.next(5.0, false, 0, true), 0);
    EXPECT_GT(pacer.next(5.1, false, 0, true), 0);
}

}  // namespace
