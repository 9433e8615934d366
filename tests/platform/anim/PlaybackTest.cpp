/*
 * Drives a Playback over small generated timelines and checks which frame it lands on, what it
 * draws and which events it sends. A recording subclass overrides the protected hooks, so draws
 * and events end up in two lists that the tests compare with expected sequences. Time moves just
 * through explicit advanceTime calls, which makes the frame reached after a tick exact. The event
 * switches are static state shared by the whole process, so a test that sets them first holds a
 * guard that puts them back.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/Playback.h"
#include "anim/Settings.h"
#include "AnimFixtures.h"

using animtest::json;

namespace {

// A playback that records what a clip would draw and dispatch.
class Recorder : public anim::Playback {
public:
    using Playback::Playback;
    // Frame numbers in the order they were drawn. Gotos draw too, so a test that measures a later
    // step clears this first.
    std::vector<int> drawn;
    std::vector<std::string> events;

protected:
    void renderFrame() override { drawn.push_back(currentFrame()); }
    // at(0) throws for an action without parameters, so a frame event that reaches this hook must
    // carry its name as the first one.
    void frameEvent(const anim::FrameAction& a) override { events.push_back(a.params.at(0)); }
    // A null sequence leaves the bare type, as in "complete"; otherwise the id follows a colon, as
    // in "typeSequenceStart:a".
    void playbackEvent(const std::string& type, const anim::Sequence* s) override {
        events.push_back(type + (s ? ":" + s->id : ""));
    }
};

// Gives a list of one action with the name in the first parameter, the slot frameEvent reads:
// event("at3") on frame 3 is recorded as "at3".
json event(const std::string& type) { return json::array({{{"type", 4}, {"params", {type}}}}); }

// Reads both switches when it is built, so it has to be declared before the test changes them. The
// destructor restores them even when an assertion or an exception leaves the test early.
struct SettingsGuard {
    bool frame = anim::Settings::frameEventsEnabled, playback = anim::Settings::playbackEventsEnabled;
    ~SettingsGuard() {
        anim::Settings::frameEventsEnabled = frame;
        anim::Settings::playbackEventsEnabled = playback;
    }
};

}  // namespace

TEST(Playback, GoesToFramesByNumberTextOrLabel) {
    // The label "idle" is there twice, at 3 and at 8; the expected 3 shows that the first one
    // wins. Numbers past the end, such as "15", clamp to frame 10.
    auto tl = animtest::timelineFrom(animtest::simpleDescription(
        10, json::array({{{"id", "idle"}, {"start", 3}, {"end", 5}}, {{"id", "idle"}, {"start", 8}, {"end", 9}}})));
    struct Case {
        std::string target;
        int expected;
    };
    // "0" is not a positive number, so it reads as a label; numbers use the int overload below.
    for (const Case& c : std::vector<Case>{{"1", 1}, {"10", 10}, {"15", 10}, {"4", 4}, {"idle", 3}}) {
        Recorder r(tl);
        r.gotoAndStop(c.target);
        EXPECT_EQ(r.currentFrame(), c.expected) << c.target;
        EXPECT_FALSE(r.inPlay());
    }
    struct IntCase {
        int target, expected;
    };
    for (const IntCase& c : std::vector<IntCase>{{0, 1}, {-3, 1}, {1, 1}, {10, 10}, {15, 10}}) {
        Recorder r(tl);
        // Moves off frame 1 first, so that a target of 0 or -3 has to clamp to 1 and can't pass by
        // doing nothing.
        r.gotoAndStop(5);
        r.gotoAndPlay(c.target);
        EXPECT_EQ(r.currentFrame(), c.expected) << c.target;
        EXPECT_TRUE(r.inPlay());
    }
}

TEST(Playback, UnknownLabelThrowsAndLeavesTheFrame) {
    Recorder r(animtest::timelineFrom(animtest::simpleDescription(5)));
    r.gotoAndStop(3);
    // The goto to 3 has drawn that frame; without clearing, the check for no draws at the end
    // would fail.
    r.drawn.clear();
    try {
        r.gotoAndPlay(std::string("outro"));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Frame label outro not found");
    }
    EXPECT_THROW(r.getFrameByLabel("outro"), std::invalid_argument);
    EXPECT_EQ(r.currentFrame(), 3);
    EXPECT_FALSE(r.inPlay());
    EXPECT_TRUE(r.drawn.empty());
}

TEST(Playback, GoingToTheCurrentFrameRunsNoActionsAndDoesNotRedraw) {
    SettingsGuard g;
    anim::Settings::frameEventsEnabled = true;
    anim::Settings::playbackEventsEnabled = false;
    Recorder r(animtest::timelineFrom(animtest::simpleDescription(5, json::array(), {{"3", event("at3")}})));
    r.gotoAndStop(3);
    EXPECT_EQ(r.events, std::vector<std::string>{"at3"});
    // The playhead already stands on 3, so neither list may grow: one event and one draw remain
    // from the first goto.
    r.gotoAndStop(3);
    EXPECT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.drawn, std::vector<int>{3});
}

TEST(Playback, OneFrameClipNeverPlays) {
    Recorder r(animtest::timelineFrom(animtest::simpleDescription(1)));
    r.play();
    EXPECT_FALSE(r.inPlay());
    r.advanceTime(1.0);
    EXPECT_EQ(r.currentFrame(), 1);
    r.gotoAndStop(7);
    EXPECT_EQ(r.currentFrame(), 1);
}

TEST(Playback, LoopWrapsAndNoLoopStopsRunningTheLastFramesActionsAgain) {
    SettingsGuard g;
    anim::Settings::frameEventsEnabled = true;
    anim::Settings::playbackEventsEnabled = false;
    // The last argument makes it 10 frames a second, so a 0.1 s tick is worth one frame.
    auto tl = animtest::timelineFrom(animtest::simpleDescription(3, json::array(), {{"3", event("last")}}, 10));
    struct Case {
        bool loop;
        std::vector<int> frames;  // after each 0.1 s tick
        int lastEvents;
        bool playingAtEnd;
    };
    // Both cases expect two events for different reasons. Looping reaches frame 3 on ticks 2 and
    // 5; without looping it is reached once, and its actions run a second time as playback stops.
    for (const Case& c : {Case{true, {2, 3, 1, 2, 3, 1}, 2, true}, Case{false, {2, 3, 3, 3, 3, 3}, 2, false}}) {
        Recorder r(tl);
        r.setLoop(c.loop);
        r.play();
        std::vector<int> frames;
        for (int i = 0; i < 6; ++i) {
            r.advanceTime(0.1);
            frames.push_back(r.currentFrame());
        }
        EXPECT_EQ(frames, c.frames) << "loop " << c.loop;
        EXPECT_EQ(static_cast<int>(r.events.size()), c.lastEvents) << "loop " << c.loop;
        EXPECT_EQ(r.inPlay(), c.playingAtEnd);
    }
}

TEST(Playback, ThirtyFpsUnderTenthSecondTicks) {
    auto tl = animtest::timelineFrom(animtest::simpleDescription(100));
    Recorder plain(tl), skipping(tl);
    skipping.setSkipFrames(true);
    plain.play();
    skipping.play();
    plain.drawn.clear();
    skipping.drawn.clear();
    // A tick of 0.1 s at 30 frames a second is worth three frames. Without skipping, the surplus
    // isn't made up later: 1 + 10 ticks gives 11. With skipping it is 1 + 10 × 3 = 31.
    for (int i = 0; i < 10; ++i) {
        plain.advanceTime(0.1);
        skipping.advanceTime(0.1);
    }
    EXPECT_EQ(plain.currentFrame(), 11);  // exactly one frame a tick
    EXPECT_EQ(plain.drawn, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(skipping.currentFrame(), 31);  // three frames a tick, the third drawn
    EXPECT_EQ(skipping.drawn, (std::vector<int>{4, 7, 10, 13, 16, 19, 22, 25, 28, 31}));
}

TEST(Playback, SequencesBoundPlaybackAndLabelsOutsideDropThem) {
    auto tl = animtest::timelineFrom(animtest::simpleDescription(
        10, json::array({{{"id", "idle"}, {"start", 3}, {"end", 5}}, {{"id", "hide"}, {"start", 6}, {"end", 10}}}), {},
        10));
    Recorder r(tl);
    // Choosing a sequence also starts it: without a call to play(), the first tick already moves
    // from 3 to 4.
    ASSERT_NE(r.setSequence("idle"), nullptr);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        r.advanceTime(0.1);
        frames.push_back(r.currentFrame());
    }
    // After 5 the playhead wraps to 3, the start of the sequence, and not to frame 1 or on to 6.
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 3, 4, 5}));
    EXPECT_EQ(r.currentSequence(), "idle");
    // "hide" is frame 6, outside idle's 3 to 5. The goto still lands there and lets go of the
    // sequence, rather than being held inside it.
    r.gotoAndPlay(std::string("hide"));
    EXPECT_EQ(r.playingSequence(), nullptr);
    // An unknown sequence is reported by null, where an unknown label throws; the playhead stays
    // on 6.
    EXPECT_EQ(r.setSequence("missing"), nullptr);
    EXPECT_EQ(r.currentFrame(), 6);
}

TEST(Playback, ReverseWrapsFromFirstToLast) {
    Recorder r(animtest::timelineFrom(animtest::simpleDescription(4, json::array(), {}, 10)));
    r.setReverse(true);
    r.gotoAndPlay(2);
    r.advanceTime(0.1);
    EXPECT_EQ(r.currentFrame(), 1);
    r.advanceTime(0.1);
    EXPECT_EQ(r.currentFrame(), 4);
}

TEST(Playback, FrameActionsSteerPlayback) {
    // Frame 2 stops, frame 4 jumps back to the label "loop" (frame 3) and plays.
    json actions = {{"2", json::array({{{"type", 0}}})},
                    {"4", json::array({{{"type", 3}, {"params", {"loop"}}}})}};
    auto tl = animtest::timelineFrom(
        animtest::simpleDescription(5, json::array({{{"id", "loop"}, {"start", 3}, {"end", 4}}}), actions, 10));
    Recorder r(tl);
    r.play();
    r.advanceTime(0.1);
    EXPECT_EQ(r.currentFrame(), 2);
    EXPECT_FALSE(r.inPlay());
    r.play();  // play on a frame with a stop action ends stopped again
    EXPECT_FALSE(r.inPlay());
    r.gotoAndPlay(3);
    r.advanceTime(0.1);
    EXPECT_EQ(r.currentFrame(), 3);  // 4 ran its action: back to 3
    EXPECT_TRUE(r.inPlay());
}

TEST(Playback, ChainedGotosDoNotRecurseForever) {
    // Frame 2 sends the playhead to 3 and frame 3 sends it back. The test asks that the goto
    // returns and leaves playback stopped; which of the two frames it ends on is left open.
    json actions = {{"2", json::array({{{"type", 2}, {"params", {"3"}}}})},
                    {"3", json::array({{{"type", 2}, {"params", {"2"}}}})}};
    Recorder r(animtest::timelineFrom(animtest::simpleDescription(3, json::array(), actions)));
    r.gotoAndStop(2);
    EXPECT_FALSE(r.inPlay());
}

TEST(Playback, PlaybackEventsWhenEnabled) {
    SettingsGuard g;
    anim::Settings::playbackEventsEnabled = true;
    anim::Settings::frameEventsEnabled = false;
    auto tl = animtest::timelineFrom(animtest::simpleDescription(
        3, json::array({{{"id", "a"}, {"start", 2}, {"end", 3}}}), {{"2", event("ignored")}}, 10));
    Recorder r(tl);
    r.setLoop(false);
    r.play();
    r.advanceTime(0.1);
    r.advanceTime(0.1);
    // Sequence "a" covers 2 to 3: the first tick enters it, the second reaches its end and the
    // clip's last frame, in that order. "ignored" on frame 2 is absent because frame events are
    // off.
    EXPECT_EQ(r.events, (std::vector<std::string>{"typeSequenceStart:a", "typeSequenceEnd:a", "complete"}));
}
