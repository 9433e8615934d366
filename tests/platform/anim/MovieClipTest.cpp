/*
 * Describes small timelines as JSON, turns them into movie clips and checks how the clips place,
 * name, mask, filter and play their parts. The small builders make objects and frame entries,
 * description() joins them into a root timeline, and animtest::convertedTimeline() makes of it
 * what a clip is built from. Most clips are kept out of automatic playback by a final false and
 * are moved by gotoAndStop or advanceTime; two tests leave it out to check the shared animator and
 * the juggler. Several tests change static members of anim::Settings, which outlive a test, so
 * these are put back before or at its end.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "anim/Extensions.h"
#include "anim/MovieClip.h"
#include "anim/Settings.h"
#include "anim/StageAnimator.h"
#include "AnimFixtures.h"
#include "display/BlurFilter.h"
#include "display/Stage.h"
#include "display/TextField.h"

using animtest::json;

namespace {

// An object entry for a texture. With mask set, the object can serve as the mask of other parts,
// which refer to it by its instance id.
json image(int instance, const std::string& region = "dot", bool mask = false) {
    return {{"instance", instance}, {"type", "texture"}, {"region", region}, {"mask", mask}};
}
// An object entry that plays another timeline as a nested clip; the tests pass 1, the inner
// timeline that description() adds.
json nested(int instance, int timeline) { return {{"instance", instance}, {"type", "timeline"}, {"timeline", timeline}}; }
// A frame's entry for one object: id must match the object's instance, and x is the horizontal
// translation in an otherwise identity matrix.
json inst(int id, double x = 0, double alpha = 1) { return {{"id", id}, {"alpha", alpha}, {"matrix", {1, 0, 0, 1, x, 0}}}; }

// A root timeline with the given objects, names and frames, plus a 3-frame inner timeline (id 1).
json description(json objects, json names, json frames, int frameCount) {
    // Starts from the shared atlas description and replaces its timelines. The keys of names are
    // instance ids written as strings. The inner timeline describes only frame 1 of its 3, yet a
    // nested clip can still be sent to frame 3.
    json d = animtest::atlasDescription();
    d["timelines"] = json::array(
        {{{"id", 0}, {"linkage", "root"}, {"frameCount", frameCount}, {"objects", objects}, {"names", names}, {"frames", frames}},
         {{"id", 1},
          {"frameCount", 3},
          {"objects", json::array({image(1)})},
          {"names", {{"1", "value_tf"}}},
          {"frames", json::array({{{"frame", 1}, {"instances", json::array({inst(1)})}}})}}});
    return d;
}

// Logs each call with its name, in order, so a test can compare the whole sequence; the display
// objects themselves are not recorded.
struct RecordingMasks : anim::IMaskController {
    std::vector<std::string> log;
    void registerMask(display::DisplayObject*, const std::string& n) override { log.push_back("mask " + n); }
    void registerMasked(display::Sprite*, const std::string& n) override { log.push_back("masked " + n); }
    void unregisterMask(display::DisplayObject*, const std::string& n) override { log.push_back("unmask " + n); }
    void unregisterMasked(display::Sprite*, const std::string& n) override { log.push_back("unmasked " + n); }
};

// Saves the controller when constructed and restores it when destroyed, so it must be created
// before the test installs its own.
struct MaskControllerGuard {
    anim::IMaskController* saved = anim::Settings::maskController;
    ~MaskControllerGuard() { anim::Settings::maskController = saved; }
};

}  // namespace

TEST(MovieClip, NamedPartsByNamePathAndId) {
    json objects = json::array({image(1), image(2), image(3), nested(4, 1), image(5)});
    json names = {{"1", "star"}, {"2", "star"}, {"3", "x"}, {"4", "content"}};
    json frames = json::array({{{"frame", 1}, {"instances", json::array({inst(1), inst(4, 20)})}}});
    auto clip = std::make_shared<anim::MovieClip>(animtest::convertedTimeline(description(objects, names, frames, 2)), -1, false);
    ASSERT_NE(clip->part("star"), nullptr);
    EXPECT_EQ(clip->part("star"), clip->getChildByID(1).get());  // the first of two gets the name
    EXPECT_EQ(clip->getChildByID(2)->name(), "");
    EXPECT_EQ(clip->part("x"), nullptr);  // a member's name stays unnamed
    EXPECT_EQ(clip->getChildByName("content").get(), clip->part("content"));
    ASSERT_NE(clip->clip("content"), nullptr);
    // Each piece of a dotted path is looked up in the clip found by the piece before it, so this
    // must equal the two lookups done one by one.
    EXPECT_EQ(clip->partByPath("content.value_tf"), clip->clip("content")->part("value_tf"));
    EXPECT_EQ(clip->partByPath("content.nothing"), nullptr);
    // A part absent from the frame stays a transparent child.
    EXPECT_EQ(clip->getChildByID(5)->alpha(), 0);
    EXPECT_EQ(clip->getChildByID(1)->alpha(), 1);
    EXPECT_FLOAT_EQ(clip->part("content")->x(), 20);
    // Removing a named part with disposal forgets its name.
    clip->part("star")->removeFromParent(true);
    EXPECT_EQ(clip->part("star"), nullptr);
    // Disposal has to clear the id lookup as well as both name lookups, or callers could still be
    // handed the disposed part.
    EXPECT_EQ(clip->getChildByID(1), nullptr);
    EXPECT_EQ(clip->getChildByName("star"), nullptr);
}

TEST(MovieClip, NameSignsRegisterMasksSetBlendModesAndFilters) {
    MaskControllerGuard guard;
    RecordingMasks masks;
    anim::Settings::maskController = &masks;
    // Objects 1, 2 and 6 are nested clips and the others are images, since the mask signs act on
    // clips only.
    json objects = json::array({nested(1, 1), nested(2, 1), image(3), image(4), image(5), nested(6, 1)});
    json names = {{"1", "masked_item_box"}, {"2", "mask_item"}, {"3", "mask_other"},
                  {"4", "glow_blendMode_scr_x"}, {"5", "coin_blendMode_xyz_filterEnable_"}, {"6", "shine_filterEnable_"}};
    auto clip = std::make_shared<anim::MovieClip>(
        animtest::convertedTimeline(description(objects, names, json::array(), 1)), -1, false);
    // The mask name is the piece between the underscores: "masked_item_box" registers as "item"
    // and the trailing "box" is dropped, which pairs it with "mask_item".
    EXPECT_EQ(masks.log, (std::vector<std::string>{"masked item", "mask item"}));  // the image registers nothing
    EXPECT_EQ(clip->part("glow_blendMode_scr_x")->blendMode(), display::BlendMode::Screen);
    // A blend code that is not known, here "xyz", falls back to Auto, and the filter sign later in
    // the same name still counts.
    EXPECT_EQ(clip->part("coin_blendMode_xyz_filterEnable_")->blendMode(), display::BlendMode::Auto);
    EXPECT_TRUE(clip->image("coin_blendMode_xyz_filterEnable_")->localFiltersEnabled());
    EXPECT_TRUE(clip->clip("shine_filterEnable_")->localFiltersEnabled());
    EXPECT_FALSE(clip->clip("mask_item")->localFiltersEnabled());
    // Emptied so that the next comparison sees only the calls made by dispose(), which must use
    // the same names as the registration.
    masks.log.clear();
    clip->dispose();
    EXPECT_EQ(masks.log, (std::vector<std::string>{"unmasked item", "unmask item"}));
}

TEST(MovieClip, MasksById) {
    json objects = json::array({image(1), image(9, "bar", true)});
    // Frame 1 places mask 9 and has part 1 masked by it; frame 2 places part 1 with no mask, which
    // must take the mask off again.
    json frames = json::array({{{"frame", 1}, {"instances", json::array({inst(9), {{"id", 1}, {"mask", 9}}})}},
                               {{"frame", 2}, {"instances", json::array({inst(1)})}}});
    auto clip = std::make_shared<anim::MovieClip>(
        animtest::convertedTimeline(description(objects, json::object(), frames, 2)), -1, false);
    auto part = clip->getChildByID(1);
    auto mask = clip->getMaskByID(9);
    ASSERT_TRUE(mask);
    EXPECT_EQ(part->mask(), mask);
    EXPECT_EQ(mask->parent(), clip.get());
    // The mask sits below the part it shapes in the child order.
    EXPECT_LT(clip->getChildIndex(mask.get()), clip->getChildIndex(part.get()));
    EXPECT_FALSE(mask->visible());  // shapes, is not drawn
    clip->gotoAndStop(2);
    EXPECT_EQ(part->mask(), nullptr);
    clip->hideMaskByID(9);  // by now no mask on the part: the mask leaves the children
    EXPECT_EQ(mask->parent(), nullptr);
    // Part and mask of one id (a mask object is also the part of its id).
    clip->showMaskByID(9);
    EXPECT_EQ(mask->parent(), clip.get());
}

// A part masked by an id that names no mask object (none at all, or an object
// that is no mask) is an error, not a part drawn unmasked.
TEST(MovieClip, AMaskIdThatNamesNothingIsAnError) {
    json objects = json::array({image(1), image(9, "bar", true)});
    // Id 7 belongs to no object at all, while id 1 belongs to an ordinary image that is not
    // flagged as a mask.
    for (int id : {7, 1}) {
        // Frame 1 is valid and only frame 2 names the bad mask; the try block covers both building
        // the clip and moving it.
        json frames = json::array({{{"frame", 1}, {"instances", json::array({inst(1)})}},
                                   {{"frame", 2}, {"instances", json::array({inst(9), {{"id", 1}, {"mask", id}}})}}});
        try {
            auto clip = std::make_shared<anim::MovieClip>(
                animtest::convertedTimeline(description(objects, json::object(), frames, 2)), -1, false);
            clip->gotoAndStop(2);
            // Reached only when nothing was thrown, so the test fails rather than passing
            // silently.
            ADD_FAILURE() << "drawn without its mask " << id;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Unable to find mask with ID " + std::to_string(id)), std::string::npos)
                << e.what();
        }
    }
}

TEST(MovieClip, NestedClipsShownPerFrameAndResetWhenTheParentWraps) {
    // Object 1 is a nested clip and object 2 an image; the image must not be counted among the
    // child clips.
    json objects = json::array({nested(1, 1), image(2)});
    json frames = json::array({{{"frame", 1}, {"instances", json::array({inst(2)})}},
                               {{"frame", 2}, {"instances", json::array({inst(1), inst(2)})}},
                               {{"frame", 3}, {"instances", json::array({inst(2)})}},
                               {{"frame", 4}, {"instances", json::array({inst(1, 0, 0)})}}});
    auto clip = std::make_shared<anim::MovieClip>(
        animtest::convertedTimeline(description(objects, json::object(), frames, 4)), -1, false);
    EXPECT_EQ(clip->numChildMovieClips(), 0);
    clip->gotoAndStop(2);
    ASSERT_EQ(clip->numChildMovieClips(), 1);
    // Kept as a plain pointer and used after the clip is hidden, which relies on the parent
    // holding on to it while it is not shown.
    anim::MovieClip* inner = clip->getChildMovieClipAt(0);
    clip->gotoAndStop(4);
    EXPECT_EQ(clip->numChildMovieClips(), 1);  // drawn with alpha 0 still counts
    clip->gotoAndStop(1);
    EXPECT_EQ(clip->numChildMovieClips(), 0);
    // Frame 1 shows no nested clip, so index 0 is already past the end and yields null.
    EXPECT_EQ(clip->getChildMovieClipAt(0), nullptr);

    inner->gotoAndStop(3);
    // At 10 frames a second, advancing by 0.1 moves exactly one frame.
    clip->setFps(10);
    clip->gotoAndPlay(3);
    clip->advanceTime(0.1);  // 3 -> 4: shown
    // The inner clip was moved to 3 while hidden, and being shown again does not send it back to
    // 1.
    EXPECT_EQ(inner->currentFrame(), 3);
    clip->gotoAndPlay(3);    // hidden again
    clip->advanceTime(0.1);  // 3 -> 4
    clip->gotoAndPlay(3);
    // Without looping the clip could not go from its last frame, 4, back to 1, which is the step
    // under test.
    clip->setLoop(true);
    clip->gotoAndPlay(4);
    clip->gotoAndPlay(3);
    // Set away from 1 once more, so that the reset can be seen.
    inner->gotoAndStop(3);
    clip->advanceTime(0.1);  // 3 -> 4, shown with alpha 0
    clip->advanceTime(0.1);  // wraps to 1, where the inner clip is hidden: it is reset
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(inner->currentFrame(), 1);
}

TEST(MovieClip, SharedAnimatorTicksClipsOnTheStage) {
    auto stage = std::make_shared<display::Stage>(100, 100);
    auto juggler = std::make_shared<runtime::Juggler>();
    // The animator is shared by the whole process, so it is initialised only if nothing has done
    // so before.
    if (!anim::Settings::animator()->inited()) anim::initAnimator(*stage, juggler);
    auto tl = animtest::convertedTimeline(description(json::array({image(1)}), json::object(), json::array(), 30));
    auto clip = std::make_shared<anim::MovieClip>(tl);
    // A clip of one frame has nothing to play and must not be registered, unlike the 30-frame clip
    // above.
    auto single = std::make_shared<anim::MovieClip>(
        animtest::convertedTimeline(description(json::array({image(1)}), json::object(), json::array(), 1)));
    EXPECT_TRUE(anim::Settings::animator()->isRegistered(clip.get()));
    EXPECT_FALSE(anim::Settings::animator()->isRegistered(single.get()));
    clip->play();
    // The juggler in the test is ours: advance the animator directly as the display list's juggler would.
    auto tick = [&] { anim::Settings::animator()->advanceTime(1.0 / 30); };
    tick();
    // Being registered and playing is not enough: a clip is moved on only while it is on the
    // stage.
    EXPECT_EQ(clip->currentFrame(), 1);  // off the stage
    stage->addChild(clip);
    tick();
    tick();
    // Two ticks on the stage, one frame each, go from 1 to 3.
    EXPECT_EQ(clip->currentFrame(), 3);
    stage->removeChild(clip.get());
    tick();
    EXPECT_EQ(clip->currentFrame(), 3);  // keeps its place off the stage
    stage->addChild(clip);
    tick();
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->stop();
    // Stopping takes the clip out of the animator, so stopped clips cost nothing per tick.
    EXPECT_FALSE(anim::Settings::animator()->isRegistered(clip.get()));
    clip->dispose();
    // The second call checks that disposing twice does no harm.
    clip->dispose();
    std::vector<std::string> warnings;
    anim::Settings::warningOutput = [&](const std::string& w) { warnings.push_back(w); };
    // Advancing a disposed clip must give a warning rather than play or crash.
    clip->advanceTime(1);
    // The callback refers to the local warnings list, so it must not stay installed beyond this
    // test.
    anim::Settings::warningOutput = nullptr;
    EXPECT_TRUE(clip->disposed());
    EXPECT_EQ(warnings, std::vector<std::string>{"MovieClip is disposed but is not removed from the Juggler"});
}

TEST(MovieClip, CopyStartsAtFrameOneAndReleasedTimelineDisposesClips) {
    auto tl = animtest::convertedTimeline(description(json::array({image(1)}), json::object(), json::array(), 10));
    auto clip = std::make_shared<anim::MovieClip>(tl, -1, false);
    // Moved off frame 1 first, so the copy's frame shows that the position is not carried over.
    clip->gotoAndStop(7);
    auto copy = clip->copy();
    EXPECT_EQ(copy->currentFrame(), 1);
    EXPECT_FALSE(copy->inPlay());
    clip->play();
    tl->dispose();
    // A playing clip finds out at its next advance that its timeline was disposed, and then
    // disposes itself.
    clip->advanceTime(1);
    EXPECT_TRUE(clip->disposed());
}

TEST(MovieClip, TextFieldPartsKeepTheirSettingsPivotAndText) {
    json d = description(json::array({{{"instance", 1}, {"type", "textField"}, {"textField", 0}}}), {{"1", "title_tf"}},
                         json::array({{{"frame", 1}, {"instances", json::array({inst(1, 10)})}}}), 1);
    // The scale applies to the pivot as well as to the translation of each frame.
    d["scale"] = 2;
    // The object's "textField" value, 0, is the id of the entry to use in this list.
    d["timelines"][0]["textFields"] = {{{"id", 0}, {"width", 100}, {"height", 20}, {"text", "Hello"},
                                        {"pivot", {{"x", 3}, {"y", 4}}}, {"format", {{"font", "none"}, {"align", "center"}}}}};
    auto clip = std::make_shared<anim::MovieClip>(animtest::convertedTimeline(d), -1, false);
    anim::ClipTextField* tf = clip->textField("title_tf");
    ASSERT_NE(tf, nullptr);
    // The pivot (3, 4) times the scale 2 gives the translation (6, 8), and the scale itself fills
    // the diagonal.
    EXPECT_EQ(tf->pivotMatrix(), (anim::Matrix{2, 0, 0, 2, 6, 8}));
    EXPECT_FLOAT_EQ(tf->x(), 6 + 10 * 2);  // pivot, then the frame's translation times the scale
    EXPECT_EQ(tf->text(), "Hello");
    tf->setText("Changed");
    // The renderer is held through a more general type; the cast gets at the field really drawn,
    // to see that setText reached it.
    auto* drawn = dynamic_cast<display::TextField*>(tf->renderer().get());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->text(), "Changed");
    EXPECT_EQ(drawn->format().horizontalAlign, display::HAlign::Center);
    EXPECT_EQ(tf->copy()->text(), "Hello");  // a copy shows the configured text
}

TEST(MovieClip, FrameFiltersFollowLocalAndGlobalSwitches) {
    // Remembers the switch before the test changes it and restores it even if an assertion ends
    // the test early.
    struct Guard {
        bool saved = anim::Settings::filtersEnabled;
        ~Guard() { anim::Settings::filtersEnabled = saved; }
    } guard;
    // In frame 1 the first part has one filter and the second has two; frame 2 lists none, so
    // filters set earlier must come off.
    json frames = json::array({{{"frame", 1},
                                {"instances", json::array({{{"id", 1}, {"filters", {{{"type", "blur"}, {"blurX", 2}, {"blurY", 2}}}}},
                                                           {{"id", 2}, {"filters", {{{"type", "glow"}, {"blurX", 2}},
                                                                                    {{"type", "dropShadow"}}}}}})}},
                               {{"frame", 2}, {"instances", json::array({inst(1), inst(2)})}}});
    json d = description(json::array({image(1), image(2)}), {{"1", "a_filterEnable_"}, {"2", "b"}}, frames, 2);
    anim::Settings::filtersEnabled = false;
    auto clip = std::make_shared<anim::MovieClip>(animtest::convertedTimeline(d), -1, false);
    // The sign in this part's name switches its filters on although the global switch is off; a
    // lone filter is attached directly.
    EXPECT_NE(dynamic_cast<display::BlurFilter*>(clip->part("a_filterEnable_")->filter().get()), nullptr);
    EXPECT_EQ(clip->part("b")->filter(), nullptr);  // filters off, no local switch
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->part("a_filterEnable_")->filter(), nullptr);
    anim::Settings::filtersEnabled = true;
    // The global switch is consulted when a frame is applied, so the clip has to enter frame 1
    // again before part "b" gets its filters.
    clip->gotoAndStop(1);
    // Two filters on one part are joined in a chain.
    EXPECT_NE(dynamic_cast<display::FilterChain*>(clip->part("b")->filter().get()), nullptr);
}

TEST(MovieClip, FrameEventsReachListenersWithBubblingAndData) {
    struct Guard {
        bool saved = anim::Settings::frameEventsEnabled;
        ~Guard() { anim::Settings::frameEventsEnabled = saved; }
    } guard;
    anim::Settings::frameEventsEnabled = true;
    // The first of the params is the event's name and the fourth reaches listeners as the event's
    // data, a string; "quiet" is sent with a name alone.
    json frames = json::array({{{"frame", 1}, {"instances", json::array({inst(1)})}},
                               {{"frame", 2}, {"actions", {{{"type", 4}, {"params", {"shine", "true", "false", "gold"}}}}}},
                               {{"frame", 3}, {"actions", {{{"type", 4}, {"params", {"quiet"}}}}}}});
    auto holder = std::make_shared<display::Sprite>();
    auto clip = std::make_shared<anim::MovieClip>(
        animtest::convertedTimeline(description(json::array({image(1)}), json::object(), frames, 3)), 10, false);
    holder->addChild(clip);
    std::vector<std::string> heard;
    holder->addEventListener("shine", [&](runtime::Event& e) { heard.push_back("holder " + std::any_cast<std::string>(e.data())); });
    clip->addEventListener("quiet", [&](runtime::Event& e) { heard.push_back("quiet"); });
    // An event is dispatched only when the clip itself listens for it; then it bubbles as asked.
    clip->addEventListener("shine", [&](runtime::Event&) { heard.push_back("clip"); });
    clip->play();
    clip->advanceTime(0.1);
    clip->advanceTime(0.1);
    // The clip's own listener runs before its parent's, as the event rises from the clip, and
    // frame 2's event comes before frame 3's.
    EXPECT_EQ(heard, (std::vector<std::string>{"clip", "holder gold", "quiet"}));
    // Frame 7 lies beyond the 3 there are; the call must simply return, and a copy made afterwards
    // still has the rate of 10.
    clip->gotoAndStop(7);
    EXPECT_EQ(clip->copy()->fps(), 10);
}

TEST(MovieClip, WithoutTheAnimatorTopClipsRideTheJugglerAndAdvanceTheirNestedClips) {
    // Unlike the other guards, this one sets fixed values, the animator on and no juggler, instead
    // of those found at the start.
    struct Guard {
        ~Guard() {
            anim::Settings::useAnimator = true;
            anim::Settings::juggler.reset();
        }
    } guard;
    auto juggler = std::make_shared<runtime::Juggler>();
    // Both settings must be in place before the clip is built, because it joins the juggler during
    // construction.
    anim::Settings::useAnimator = false;
    anim::Settings::juggler = juggler;
    json frames = json::array({{{"frame", 1}, {"instances", json::array({inst(1)})}}});
    auto clip = std::make_shared<anim::MovieClip>(
        animtest::convertedTimeline(description(json::array({nested(1, 1)}), {{"1", "inner"}}, frames, 5)), 10);
    EXPECT_EQ(juggler->size(), 1u);  // the top clip only
    // Passing true starts the nested clip along with its parent; the single advance below then
    // takes both to frame 2.
    clip->play(true);
    juggler->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->clip("inner")->currentFrame(), 2);
    clip->dispose();
    // Disposal must also take the clip off the juggler, which would otherwise go on advancing it.
    EXPECT_EQ(juggler->size(), 0u);
}
