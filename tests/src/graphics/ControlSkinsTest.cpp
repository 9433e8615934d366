/*
 * Builds small skin clips from JSON and checks how buttons, scroll bars, lists and scroll
 * containers use them. A button turns its state into a frame of its clip and writes its label into
 * a named text part. A scroll bar makes its buttons from prototypes, and the list and containers
 * place and size a vertical bar. Property changes are followed by a layout or validate call before
 * the results are read.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "anim/MovieClip.h"
#include "graphics/feathers/FeathersButton.h"
#include "graphics/feathers/FeathersScrollBar.h"
#include "graphics/feathers/FeathersScrollContainer.h"
#include "platform/anim/AnimFixtures.h"

using animtest::json;

namespace {

// A skin clip of `frames` frames: an image in each, and a text part "label_tf" on frame 1.
std::shared_ptr<anim::MovieClip> skin(int frames) {
    json d = animtest::atlasDescription();
    json list = json::array();
    // Frame numbers start at 1, so the loop does too; the button cases below compare against the
    // same numbering.
    for (int f = 1; f <= frames; ++f)
        list.push_back({{"frame", f},
                        {"instances", json::array({{{"id", 1}, {"matrix", {1, 0, 0, 1, 0, 0}}},
                                                   {{"id", 2}, {"matrix", {1, 0, 0, 1, 0, 0}}}})}});
    d["timelines"] = json::array(
        {{{"id", 0}, {"linkage", "skin"}, {"frameCount", frames},
          {"objects", json::array({{{"instance", 1}, {"type", "texture"}, {"region", "bar"}},
                                   {{"instance", 2}, {"type", "textField"}, {"textField", 0}}})},
          {"names", {{"2", "label_tf"}}},
          {"frames", list},
          {"textFields", json::array({{{"id", 0}, {"width", 40}, {"height", 10}, {"text", "?"},
                                       {"format", {{"font", "Arial"}, {"size", 8}}}}})}}});
    return std::make_shared<anim::MovieClip>(animtest::convertedTimeline(d), -1, false);
}

// Opens the button's state change and drawing to the tests, so they need neither touch input nor a
// validation pass.
struct Probe : game::FeathersButton {
    using FeathersButton::FeathersButton;
    void state(const std::string& s) { changeState(s); }
    void layout() { draw(); }
};

}  // namespace

TEST(ControlSkins, ButtonStatesAreFramesOfItsClip) {
    // With three frames, up, hover and down are frames 1, 2 and 3. With two, hover has no frame of
    // its own and shows frame 1, while down takes frame 2. Disabled has no frame either and leaves
    // the clip where it was.
    struct Case {
        int frames;
        const char* state;
        int frame;
    } cases[] = {{3, "up", 1},   {3, "hover", 2}, {3, "down", 3}, {2, "up", 1},
                 {2, "hover", 1}, {2, "down", 2}, {3, "disabled", 2}};
    for (const Case& c : cases) {
        auto clip = skin(c.frames);
        Probe button(clip);
        button.state("hover");  // from frame 2 (or 1), the disabled case stays there
        button.state(c.state);
        EXPECT_EQ(clip->currentFrame(), c.frame) << c.frames << " " << c.state;
    }
    // A skin that is not a clip never changes.
    Probe plain(std::make_shared<display::Quad>(10.f, 10.f));
    plain.state("down");
    EXPECT_EQ(plain.clip(), nullptr);
}

TEST(ControlSkins, LabelShowsInTheNamedTextPartAndDisposeTakesTheClip) {
    auto clip = skin(3);
    Probe button(clip);
    button.setLabel("Play");
    button.layout();
    EXPECT_EQ(art::text(clip, "label_tf").text(), "?");  // no part named yet
    // The label set earlier is kept by the button, so naming the part and laying out again is
    // enough to show it.
    button.setLabelTF("label_tf");
    button.layout();
    EXPECT_EQ(art::text(clip, "label_tf").text(), "Play");
    button.dispose();
    EXPECT_TRUE(clip->disposed());
}

TEST(ControlSkins, ScrollBarThumbsAreCopiesAndKeepTheirSize) {
    auto prototype = skin(2);
    // One prototype serves as both thumb and track, which works because the bar makes copies; a
    // display object can have just one parent.
    game::FeathersScrollBar bar(prototype, prototype);
    bar.setSize(20, 300);
    bar.paddingTop = 30;
    bar.paddingBottom = 10;
    bar.setRange(0, 100);
    bar.setValue(50);
    bar.validate();
    auto* thumb = dynamic_cast<game::FeathersButton*>(bar.thumb());
    ASSERT_NE(thumb, nullptr);
    ASSERT_NE(thumb->clip(), nullptr);
    EXPECT_NE(thumb->clip(), prototype.get());
    EXPECT_NE(dynamic_cast<game::FeathersButton*>(bar.track()), nullptr);
    // Gives the thumb a height of its own, then forces a second layout to show that the layout
    // keeps it.
    thumb->setHeight(40);
    bar.invalidate();
    bar.validate();
    EXPECT_FLOAT_EQ(thumb->height(), 40);  // not sized by the page
    // The track is 300 - 30 - 10 = 260 high, leaving 220 of travel for a thumb of 40. Value 50 of
    // 0 to 100 is half of that, 110, below the top padding of 30.
    EXPECT_FLOAT_EQ(thumb->y(), 140);      // 30 + 220 / 2
    EXPECT_TRUE(thumb->visible());

    bar.setRange(0, 0);
    bar.validate();
    EXPECT_FALSE(thumb->visible());
    // The range is made scrollable again first, so the disabled state alone accounts for the
    // hidden thumb.
    bar.setRange(0, 100);
    bar.setEnabled(false);
    bar.invalidate();
    bar.validate();
    EXPECT_FALSE(thumb->visible());
    EXPECT_EQ(game::copyPrototype(game::SkinPrototype{}), nullptr);
}

namespace {

// Gives a list or container the same bar setup, lays it out and returns the bar. The control keeps
// the bar alive, so the pointer must not outlive the control.
template <typename T>
ui::ScrollBar* verticalBar(T& control, bool scale, bool inside = true) {
    control.scaleScrollBars = scale;
    control.scrollBarInside = inside;
    control.scrollBarDisplayMode = "fixedFloat";
    control.horizontalScrollPolicy = ui::ScrollPolicy::Off;
    control.verticalScrollBarFactory = [] {
        auto bar = std::make_shared<ui::ScrollBar>();
        // The height starts at 0, so any other height read later was set by the control.
        bar->setSize(10, 0);
        return bar;
    };
    control.paddingTop = 5;
    control.setSize(200, 410);
    control.validate();
    return control.verticalScrollBar();
}

}  // namespace

TEST(ControlSkins, ListsAndContainersPlaceTheirBarsTheGamesWay) {
    game::FeathersList list;
    auto* bar = verticalBar(list, true);
    ASSERT_NE(bar, nullptr);
    // The visible height is 410 - 5 = 405, and the list insets its bar by 20 at both ends, giving
    // 365. The container below has no such inset and uses the full 405.
    EXPECT_FLOAT_EQ(bar->controlHeight(), 365);  // visible 405 less twice the padding
    EXPECT_FLOAT_EQ(bar->y(), 5 + 20);
    // An inside bar ends at the right edge: 200 - 10 = 190.
    EXPECT_FLOAT_EQ(bar->x(), 190);

    game::FeathersScrollContainer container;
    bar = verticalBar(container, true);
    EXPECT_FLOAT_EQ(bar->controlHeight(), 405);
    EXPECT_FLOAT_EQ(bar->y(), 5);

    game::FeathersScrollContainer outside;
    bar = verticalBar(outside, false, false);
    EXPECT_FLOAT_EQ(bar->x(), 200);  // starts at the view port's right edge
    EXPECT_FLOAT_EQ(bar->controlHeight(), 0);  // not sized

    // Both calls must return the same object, so users of this cache share one instance.
    EXPECT_EQ(&game::ImageLoaderTextureCache::USER_PHOTO(), &game::ImageLoaderTextureCache::USER_PHOTO());
}
