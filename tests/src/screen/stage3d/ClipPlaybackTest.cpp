/*
 * Checks one-shot playback of a clip on a stage, with a hand-moved clock in place of real time.
 * Each test puts a stopped clip on the stage, starts playOnce and then steps frames, reading the
 * clip's frame and a callback counter.
 */
#include <gtest/gtest.h>

#include "ClipFixtures.h"
#include "screen/stage3d/StarlingMovieClipUtils.h"
#include "display/Stage.h"
#include "runtime/Clock.h"

using namespace game;
using namespace cliptest;

namespace {

class ClipPlaybackTest : public ::testing::Test {
protected:
    ClipPlaybackTest() : clock(5000), scoped(clock), stage(std::make_shared<display::Stage>(100, 100)) {}
    // The clock moves before the stage, so code run by the stage's advance already reads the new
    // time.
    void frame(int64_t ms) {
        clock.advance(ms);
        stage->advanceTime(ms / 1000.0);
    }
    runtime::ManualClock clock;
    runtime::ScopedClock scoped;
    std::shared_ptr<display::Stage> stage;
};

}  // namespace

TEST_F(ClipPlaybackTest, PlaysOnceOnWallClockTimeAndCallsBackAtTheEnd) {
    auto clip = clipOf(rootDescription(30));
    stage->addChild(clip);
    int done = 0;
    StarlingMovieClipUtils::playOnce(clip, [&] { ++done; });
    frame(250);
    // The numbers fit 60 steps a second: 250 ms is 15 steps, from frame 1 to 16. The 29 steps to
    // frame 30 need 483.3 ms, hence no end at 480 but one at 484.
    EXPECT_EQ(clip->currentFrame(), 16);
    frame(230);  // 480 ms
    EXPECT_EQ(done, 0);
    frame(4);  // 484 ms: the last frame
    EXPECT_EQ(clip->currentFrame(), 30);
    EXPECT_EQ(done, 1);
    frame(16);
    EXPECT_EQ(done, 1);
}

TEST_F(ClipPlaybackTest, StallsCancelsAndRemovalFromTheStage) {
    auto stalled = clipOf(rootDescription(30));
    stage->addChild(stalled);
    // The callbacks add 1, 10, 100 and 1000, so the sum shows which of them ran.
    int done = 0;
    StarlingMovieClipUtils::playOnce(stalled, [&] { ++done; });
    frame(1000);  // the device stalled for a second
    EXPECT_EQ(stalled->currentFrame(), 30);
    EXPECT_EQ(done, 1);

    auto cancelled = clipOf(rootDescription(30));
    stage->addChild(cancelled);
    auto cancel = StarlingMovieClipUtils::playOnce(cancelled, [&] { done += 10; });
    frame(100);
    cancel();
    cancel();
    frame(1000);
    EXPECT_EQ(done, 1);

    auto removed = clipOf(rootDescription(30));
    stage->addChild(removed);
    StarlingMovieClipUtils::playOnce(removed, [&] { done += 100; });
    // Leaving the stage ends the playback for good; adding the clip again does not resume it.
    stage->removeChild(removed);
    stage->addChild(removed);
    frame(1000);
    EXPECT_EQ(done, 1);

    auto single = clipOf(rootDescription(1));
    stage->addChild(single);
    StarlingMovieClipUtils::playOnce(single, [&] { done += 1000; });
    frame(16);
    EXPECT_EQ(done, 1001);
}
