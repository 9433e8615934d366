/*
 * Tests the runners that move a clip through its frames, and the helpers built around them: the
 * one-animation-per-clip tool, the store of child frames and the clip pool. Time comes from a
 * manual clock and a juggler that the fixture installs in StarlingEnv. A test configures a runner,
 * starts a play and calls tick, after which the clip's frame, the callbacks and the runner's
 * destroyed state can be read.
 */
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "ClipFixtures.h"
#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GAFMovieClipPool.h"
#include "screen/stage3d/StarlingEnv.h"
#include "runtime/Clock.h"

using namespace game;
using namespace cliptest;

namespace {

// Members are built in the order they are declared: the clock must exist before the scope that
// installs it. The destructor takes the juggler out of StarlingEnv again, so no later test finds
// this one's.
class ClipRunnerTest : public ::testing::Test {
protected:
    ClipRunnerTest() : clock(1000), scoped(clock), juggler(std::make_shared<runtime::Juggler>()) {
        StarlingEnv::setJuggler(juggler);
    }
    ~ClipRunnerTest() override { StarlingEnv::setJuggler(nullptr); }

    // One frame of the juggler, `ms` after the previous one.
    void tick(int64_t ms) {
        clock.advance(ms);
        juggler->advanceTime(ms / 1000.0);
    }

    runtime::ManualClock clock;
    runtime::ScopedClock scoped;
    std::shared_ptr<runtime::Juggler> juggler;
};

}  // namespace

// At 60 frames a second a 40 ms tick is worth 2.4 frames: the position runs 3.4, 5.8, 8.2, 10.6,
// 13, 15.4 and the clip shows the whole part. An 8 ms tick is worth only 0.48, yet the clip still
// moves one full frame per tick.
TEST_F(ClipRunnerTest, SkipsFramesToKeepRealTimeSpeed) {
    struct Case {
        int64_t tickMs;
        std::vector<int> frames;
    } cases[] = {
        {40, {3, 5, 8, 10, 13, 15}},
        {8, {2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        auto clip = clipOf(rootDescription(30));
        auto runner = GAFMCUtils::create(clip);
        runner->playOnce();
        std::vector<int> shown;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            tick(c.tickMs);
            shown.push_back(clip->currentFrame());
        }
        EXPECT_EQ(shown, c.frames) << c.tickMs << " ms ticks";
        if (c.tickMs == 40) {
            // The fraction is kept between ticks: 1 + 6 x 2.4 = 15.4. Dropping it would make the
            // clip lag behind real time.
            EXPECT_NEAR(runner->position(clip.get()), 15.4, 1e-9);
        }
        runner->destroy();
    }
}

TEST_F(ClipRunnerTest, WithoutSkippingMovesOneStepPerTickAndCompletesOnTheNextTick) {
    auto clip = clipOf(rootDescription(10));
    clip->gotoAndStop(9);
    int done = 0;
    auto runner = GAFMCUtils::create(clip);
    // The 2 is the step: from frame 9 the clip shows 7, 5, 3 and 1, however long a tick lasts.
    runner->setSkipFrames(false).playBack(2).then([&] { ++done; });
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        tick(100);
        shown.push_back(clip->currentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{7, 5, 3, 1}));
    EXPECT_EQ(done, 0);
    // Reaching frame 1 did not end the run; this extra tick does. By default the runner then
    // destroys itself and leaves the juggler.
    tick(100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(runner->destroyed());
    EXPECT_FALSE(juggler->contains(runner.get()));
}

TEST_F(ClipRunnerTest, RunStartedOnItsTargetCompletesOnTheFirstTick) {
    auto clip = clipOf(rootDescription(10));
    clip->gotoAndStop(4);
    int done = 0;
    // The returned runner is not stored here, yet the run still reaches its callback.
    GAFMCUtils::create(clip)->playUntilFrame(4).then([&] { ++done; });
    tick(16);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(ClipRunnerTest, ChildClipsCycleOrStopAtTheirEnds) {
    struct Case {
        bool cycle;
        int forward, backward;
    } cases[] = {{true, 1, 1}, {false, 10, 1}};
    for (const Case& c : cases) {
        auto clip = clipOf(rootDescription(20, 10));
        anim::MovieClip* child = clip->clip("child");
        ASSERT_NE(child, nullptr);
        // The child stands on its last frame, so the next forward step either wraps to 1 or stays
        // on 10, depending on the cycle setting.
        child->gotoAndStop(10);
        auto runner = GAFMCUtils::create(clip);
        // Options are set before the play because setters throw while a run is on. Without
        // auto-destroy the same runner can be used for the backward run below.
        runner->setSkipFrames(false).setPlayChildren(true).setCycleChildren(c.cycle).setAutoDestroy(false).playOnce();
        tick(16);
        EXPECT_EQ(child->currentFrame(), c.forward);
        runner->stop();
        clip->gotoAndStop(20);
        child->gotoAndStop(1);
        runner->playBack();
        tick(16);
        EXPECT_EQ(child->currentFrame(), c.backward);  // backward children stop on frame 1
        runner->destroy();
    }
}

TEST_F(ClipRunnerTest, StopCallsBackOnlyWhenAskedAndOnce) {
    auto clip = clipOf(rootDescription(10));
    int done = 0;
    auto runner = GAFMCUtils::create(clip);
    runner->setAutoDestroy(false).playOnce().then([&] { ++done; });
    runner->stop(true);
    // The run has already ended, so a second stop has no callback left to run.
    runner->stop(true);
    EXPECT_EQ(done, 1);

    // A callback set before a play on a running runner is cleared by that play.
    runner->playOnce();
    runner->then([&] { done += 10; });
    runner->playOnce();
    tick(1000);
    // Still 1: the callback that adds 10 belonged to the run that the second play replaced.
    EXPECT_EQ(done, 1);

    runner->playOnce();
    EXPECT_THROW(runner->setSkipFrames(false), std::logic_error);
    EXPECT_THROW(runner->setPlayChildren(true), std::logic_error);
    // An unknown label throws and also leaves the runner stopped, although a run was on just
    // before.
    EXPECT_THROW(runner->playUntilFrame(std::string("nope")), std::invalid_argument);
    EXPECT_FALSE(runner->playing());
    runner->destroy();
    runner->destroy();
}

TEST_F(ClipRunnerTest, LoopsUntilStoppedOrOnePassWithAutoDestroy) {
    auto clip = clipOf(rootDescription(5));
    auto once = GAFMCUtils::create(clip);
    // With auto-destroy left on, a loop ends after its first pass. Frames 2 and 3 and the
    // completing tick fit easily into the five ticks.
    once->setSkipFrames(false).loop(3);
    for (int i = 0; i < 5; ++i) tick(16);
    EXPECT_TRUE(once->destroyed());

    clip->gotoAndStop(1);
    auto looping = GAFMCUtils::create(clip);
    looping->setSkipFrames(false).setAutoDestroy(false).loop(3);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        tick(16);
        shown.push_back(clip->currentFrame());
    }
    // 2, 3, then complete (pass end puts the clip on its begin frame), 2, 3, ...
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2, 3, 1}));
    looping->stop();
    EXPECT_FALSE(juggler->contains(looping.get()));
    looping->destroy();
}

TEST_F(ClipRunnerTest, FrameCallbackFiresWhenLeavingTheLabelsFirstFrameInsideItsSequence) {
    // The label "a" covers frames 3 to 6 and the clip starts on 3, so the first tick leaves the
    // label's first frame. The remaining ticks up to frame 8 must not fire it again.
    json seq = json::array({{{"id", "a"}, {"start", 3}, {"end", 6}}});
    auto clip = clipOf(rootDescription(10, 0, seq));
    int hits = 0;
    clip->gotoAndStop(3);
    GAFMCUtils::create(clip)->setSkipFrames(false).onFrame("a", [&] { ++hits; }).onFrame("missing", [&] { hits += 100; })
        .playUntilFrame(8);
    for (int i = 0; i < 6; ++i) tick(16);
    EXPECT_EQ(hits, 1);
}

TEST_F(ClipRunnerTest, DestroyReturnsTheClipToItsPoolOrDisposesIt) {
    Destroyer destroyer;
    // As the pool tests below show, the first number is how many clips to make in advance and the
    // second how many the stock may hold. This pool starts empty and has room for one.
    auto pool = std::make_shared<GAFMovieClipPool>(0, 1);
    auto pooled = clipOf(rootDescription(5));
    auto runner = GAFMCUtils::create(pooled);
    runner->setPool(pool).setDestroyer(destroyer).playOnce();
    // Ending the destroyer ends the runner in the middle of its play, which puts the clip into the
    // pool's stock.
    destroyer.destroy();
    EXPECT_TRUE(runner->destroyed());
    EXPECT_EQ(pool->stockCount(), 1u);
    EXPECT_EQ(pool->getMC(), pooled);

    auto parent = std::make_shared<display::Sprite>();
    auto owned = clipOf(rootDescription(5));
    parent->addChild(owned);
    // With no pool set, setAutoDestroyMC makes the end of the run take the clip off its parent and
    // dispose it.
    GAFMCUtils::create(owned)->setAutoDestroyMC(true).playOnce();
    tick(1000);
    EXPECT_EQ(owned->parent(), nullptr);
    EXPECT_TRUE(owned->disposed());
    pool->destroy();
}

TEST_F(ClipRunnerTest, AnimatorToolKeepsOneAnimationPerClip) {
    AnimatorTool tool;
    auto clip = clipOf(rootDescription(10));
    std::vector<std::string> calls;
    tool.playFromTo(clip, 2, 8, [&] { calls.push_back("old"); });
    tick(16);
    // A new animation on the same clip replaces the running one, whose callback is dropped: "old"
    // never reaches the list.
    tool.playFromTo(clip, 1, 3, [&] { calls.push_back("new"); });
    EXPECT_TRUE(tool.has(clip.get()));
    for (int i = 0; i < 10; ++i) tick(16);
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
    EXPECT_FALSE(tool.has(clip.get()));
    EXPECT_EQ(clip->currentFrame(), 3);

    tool.loop(clip, 1, 4);
    tool.pauseAll();
    // Read after the pause, so the comparison holds whichever frame the loop had reached.
    const int paused = clip->currentFrame();
    tick(16);
    EXPECT_EQ(clip->currentFrame(), paused);
    tool.resumeAll();
    tick(16);
    EXPECT_NE(clip->currentFrame(), paused);
    tool.stop(clip);
    EXPECT_FALSE(tool.has(clip.get()));
}

TEST_F(ClipRunnerTest, FramesStorageRestoresSnapshotsOfChildClips) {
    auto clip = clipOf(rootDescription(4, 10));
    anim::MovieClip* child = clip->clip("child");
    child->gotoAndStop(6);
    GAFMCFramesStorage storage(clip);
    storage.save("six");
    EXPECT_TRUE(storage.has("six"));
    EXPECT_FALSE(storage.has("never"));
    child->gotoAndStop(2);
    storage.restore("six");
    // Restoring a name that was never saved changes nothing, so the child stays on the restored
    // frame 6.
    storage.restore("never");
    EXPECT_EQ(child->currentFrame(), 6);
}

TEST_F(ClipRunnerTest, PoolWarmsUpOneClipPerFrameThenCallsBack) {
    // Counts the clips the pool makes. They are made during ticks, when the object is complete; a
    // virtual call from the base constructor would not reach this override.
    struct CountingPool : GAFMovieClipPool {
        using GAFMovieClipPool::GAFMovieClipPool;
        std::shared_ptr<anim::MovieClip> createNewMovieClip() override {
            ++made;
            return clipOf(rootDescription(4, 10));
        }
        int made = 0;
    };
    int ready = 0;
    CountingPool pool(2, 3, [&] { ++ready; });
    std::vector<int> made;
    for (int i = 0; i < 4; ++i) {
        tick(16);
        made.push_back(pool.made);
        if (i < 3) {
            EXPECT_EQ(ready, 0);
        }
    }
    // Two clips are wanted and each tick makes at most one. The ready callback waits for the
    // fourth tick, two ticks after the stock is full.
    EXPECT_EQ(made, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(ready, 1);

    auto a = pool.getMC();
    auto b = pool.getMC();
    auto fresh = pool.getMC();  // the stock is empty: a new clip
    EXPECT_EQ(pool.made, 3);
    // Both the clip and its child are moved off frame 1, to show that putMC rewinds nested clips
    // too.
    art::clip(b, "child").gotoAndStop(7);
    b->gotoAndStop(3);
    pool.putMC(a);
    pool.putMC(b);
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_EQ(art::clip(b, "child").currentFrame(), 1);
    EXPECT_EQ(pool.getMC(), b);  // last in, first out

    // A pool with no room disposes what it is given, unless false is passed, which leaves the clip
    // as it was and on its parent. With nothing in stock, getMC on this plain pool returns null.
    GAFMovieClipPool none(0, 0);
    auto kept = clipOf(rootDescription(2));
    auto parent = std::make_shared<display::Sprite>();
    parent->addChild(kept);
    none.putMC(kept, false);
    EXPECT_EQ(kept->parent(), parent.get());
    none.putMC(kept);
    EXPECT_TRUE(kept->disposed());
    EXPECT_EQ(none.getMC(), nullptr);
}
