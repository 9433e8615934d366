/*
 * Drives the list, button, scroll bar, text input, image loader and scroll container as a user
 * would, then checks the state they are left in. Tests that need a finger build a Rig: touch()
 * sends one phase through the TouchProcessor to the stage, and frame() broadcasts the frame event
 * on which a thrown list runs down. Where a control lays itself out, validate() runs before the
 * first look at its parts. TextInput and ImageLoader have static hooks that outlast a test, so the
 * tests that set them clear them at the end.
 */
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/KeyboardEvent.h"
#include "display/Mesh.h"
#include "display/Stage.h"
#include "display/Texture.h"
#include "display/TouchProcessor.h"
#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"
#include "ui/ScrollBar.h"
#include "ui/TextInput.h"

using display::TouchPhase;

namespace {

// Keeps the text it was last given, so a test can tell which item a reused row shows now. The
// fixed height of 50 sets the numbers in the list tests: 400 / 50 gives eight rows in view.
struct Row : ui::ItemRenderer {
    std::string shown;
    Row() {
        setSize(300, 50);
        addChild(std::make_shared<display::Quad>(300, 50, 0x224466));
    }
    // any_cast throws std::bad_any_cast unless the item holds exactly a std::string, so data for
    // this row has to be wrapped as std::string and not as a bare literal.
    void commitData() override { shown = std::any_cast<std::string>(data()); }
};

// The stage has to stay declared ahead of the touch processor: members are built in that order,
// and touches is built from *stage.
struct Rig {
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(800, 600);
    display::TouchProcessor touches{*stage};
    // Queues one phase for touch 1 and processes it at once, so no two phases share a step. The
    // seconds are the time that passes with it: 10 points in 0.05 s make a finger speed of 200
    // points a second.
    void touch(TouchPhase phase, float x, float y, double seconds = 0.016) {
        touches.enqueue(1, phase, x, y);
        touches.advanceTime(seconds);
    }
    void frame(double seconds = 1.0 / 60) {
        display::EnterFrameEvent e(seconds);
        stage->broadcastEvent(e);
    }
};

// The list sits at the stage's origin, so stage and list coordinates agree. The closing validate()
// makes the first rows before a test counts them.
std::shared_ptr<ui::List> makeList(Rig& rig, int items) {
    auto list = std::make_shared<ui::List>();
    list->setSize(300, 400);
    list->itemRendererFactory = [] { return std::make_shared<Row>(); };
    std::vector<std::any> data;
    for (int i = 0; i < items; ++i) data.emplace_back("item " + std::to_string(i));
    list->setDataProvider(std::move(data));
    rig.stage->addChild(list);
    list->validate();
    return list;
}

}  // namespace

TEST(ListControl, ScrollsByDragAndReusesRenderers) {
    Rig rig;
    auto list = makeList(rig, 1000);
    EXPECT_EQ(list->renderersActive(), 8u);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 1000 * 50 - 400);
    int changes = 0;
    list->addEventListener(ui::List::CHANGE, [&](runtime::Event&) { ++changes; });

    // Drag up 300 points slowly: the content follows the finger and no row is selected.
    rig.touch(TouchPhase::Began, 150, 350);
    for (int i = 1; i <= 30; ++i) rig.touch(TouchPhase::Moved, 150, 350 - 10.0f * i, 0.05);
    EXPECT_TRUE(list->touchBlocker()->visible());
    rig.touch(TouchPhase::Ended, 150, 50, 0.05);
    // Lets the throw run out frame by frame, with a cap of 300 (5 seconds) so that a list which
    // does not come to rest fails the next check instead of hanging.
    for (int i = 0; i < 300 && list->isScrolling(); ++i) rig.frame();
    EXPECT_FALSE(list->isScrolling());
    EXPECT_GE(list->verticalScrollPosition(), 290 - 8);  // the slop is not scrolled
    EXPECT_EQ(changes, 0);
    EXPECT_LE(list->renderersMade(), 10u);

    // Far down the list the same renderers show other rows.
    list->scrollToPosition(0, 20000);
    // Row 400 starts at 400 * 50 = 20000, so it is now the top row in view. The null check after
    // the cast also catches a row that has no renderer.
    auto* row = dynamic_cast<Row*>(list->rendererFor(400));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->shown, "item 400");
    EXPECT_TRUE(row->visible());
    EXPECT_LE(list->renderersMade(), 10u);

    // A tap selects the row under the finger (y 125 in the view: row 402).
    rig.touch(TouchPhase::Began, 150, 125);
    rig.touch(TouchPhase::Ended, 150, 125);
    // (20000 + 125) / 50 = 402.5, hence row 402. The counter has run since before the drag, so a 1
    // here also shows that scrollToPosition() raised no CHANGE.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->selectedIndex(), 402);
    EXPECT_TRUE(list->rendererFor(402)->isSelected());
}

TEST(ListControl, MultipleSelectionToggles) {
    Rig rig;
    auto list = makeList(rig, 5);
    list->allowMultipleSelection = true;
    list->toggle(1);
    list->toggle(3);
    list->toggle(1);
    // 1 and 3 were both switched on; the second toggle of 1 takes it out again.
    EXPECT_EQ(list->selectedIndices(), std::vector<int>{3});
    list->setDataProvider({std::any(std::string("only"))});
    // Selected indices refer to the old items, so new data clears them; 3 would not even exist in
    // a list of one.
    EXPECT_TRUE(list->selectedIndices().empty());
}

TEST(ButtonControl, SkinsFollowTheTouchAndTriggerOnReleaseInside) {
    Rig rig;
    auto up = std::make_shared<display::Quad>(100, 40, 0x00FF00);
    auto down = std::make_shared<display::Quad>(100, 40, 0xFF0000);
    auto button = std::make_shared<ui::Button>(up);
    button->setSkin(ui::Button::STATE_DOWN, down);
    rig.stage->addChild(button);
    int triggered = 0;
    button->addEventListener(ui::Button::TRIGGERED, [&](runtime::Event&) { ++triggered; });
    EXPECT_TRUE(up->visible());
    EXPECT_FALSE(down->visible());
    rig.touch(TouchPhase::Began, 50, 20);
    EXPECT_EQ(button->currentState(), "down");
    EXPECT_TRUE(down->visible());
    EXPECT_FALSE(up->visible());
    rig.touch(TouchPhase::Moved, 300, 20);
    // The finger is still down but has left the 100-point-wide button, so the button looks
    // released, and letting go out there must not trigger it.
    EXPECT_EQ(button->currentState(), "up");
    rig.touch(TouchPhase::Ended, 300, 20);
    EXPECT_EQ(triggered, 0);
    rig.touch(TouchPhase::Began, 10, 10);
    rig.touch(TouchPhase::Ended, 12, 12);
    EXPECT_EQ(triggered, 1);
    button->setEnabled(false);
    EXPECT_EQ(button->currentState(), "disabled");
    EXPECT_TRUE(up->visible());  // no disabled skin: the default shows
}

TEST(ScrollBarControl, ThumbFollowsTheValueAndHidesWithoutARange) {
    auto bar = std::make_shared<ui::ScrollBar>();
    // Set before validate(), so that the thumb is there and its height of 40 can be taken off the
    // travel.
    bar->thumbFactory = [] { return std::make_shared<display::Quad>(10, 40); };
    bar->setSize(10, 300);
    bar->paddingTop = 30;
    bar->paddingBottom = 10;
    bar->setRange(0, 100);
    bar->setValue(50);
    bar->validate();
    ASSERT_NE(bar->thumb(), nullptr);
    EXPECT_TRUE(bar->thumb()->visible());
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 30 + 110);  // travel 300 - 40 - 40 = 220, halfway
    bar->setValue(1000);
    // A value past the range is held at its end.
    EXPECT_DOUBLE_EQ(bar->value(), 100);
    bar->setRange(0, 0);
    bar->validate();
    // With both ends of the range equal there is nowhere to scroll; the thumb is kept but hidden.
    EXPECT_FALSE(bar->thumb()->visible());
}

TEST(TextInputControl, TapFocusesAndKeysEdit) {
    Rig rig;
    auto input = std::make_shared<ui::TextInput>();
    input->setSize(200, 30);
    input->prompt = "Search";
    input->setMaxChars(6);
    input->setRestrict("a-z ");
    rig.stage->addChild(input);
    input->validate();
    EXPECT_EQ(input->textField()->text(), "Search");
    // While the input is empty its text field shows the prompt, told apart from real text by the
    // half alpha.
    EXPECT_FLOAT_EQ(input->textField()->alpha(), 0.5f);
    std::vector<bool> switches;
    ui::TextInput::textInputSwitch = [&](bool on) { switches.push_back(on); };
    rig.touch(TouchPhase::Began, 20, 10);
    rig.touch(TouchPhase::Ended, 20, 10);
    EXPECT_TRUE(input->hasFocus());
    int changes = 0;
    input->addEventListener(ui::TextInput::CHANGE, [&](runtime::Event&) { ++changes; });
    // a, b and c go in and 1 is refused by the restrict set, which makes three changes.
    for (char c : std::string("ab1c")) {
        display::KeyboardEvent k(display::DisplayEvent::KEY_DOWN, static_cast<uint32_t>(c), static_cast<uint32_t>(c));
        input->dispatchEvent(k);
    }
    // Three of the six places are taken, so just d, e and the space fit and the rest is cut off.
    // The whole piece counts as one change.
    input->handleTextInput("de fgh");
    EXPECT_EQ(input->text(), "abcde ");
    input->handleKey(display::Keyboard::BACKSPACE, 0);
    input->handleKey(display::Keyboard::HOME, 0);
    input->handleKey(display::Keyboard::DELETE_KEY, 0);
    EXPECT_EQ(input->text(), "bcde");
    // Three keys, one piece of text, BACKSPACE and DELETE_KEY make six; HOME moves the caret and
    // reports nothing.
    EXPECT_EQ(changes, 6);
    input->setDisplayAsPassword(true);
    input->validate();
    EXPECT_EQ(input->textField()->text(), "••••");
    input->clearFocus();
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
    // The lambda refers to the local vector, so the static hook must not keep it past the end of
    // the test.
    ui::TextInput::textInputSwitch = nullptr;
}

TEST(ImageLoaderControl, CacheServesRepeatsAndLateAnswersAreDropped) {
    // Declared ahead of the loaders, which are handed a plain pointer to it, so that it outlives
    // them.
    ui::TextureCache cache(2);
    std::vector<std::pair<std::string, ui::ImageLoader::Done>> pending;
    // Requests are held unanswered, which lets the test choose when and in what order the answers
    // arrive.
    ui::ImageLoader::loader = [&](const std::string& src, ui::ImageLoader::Done done) {
        pending.emplace_back(src, std::move(done));
    };
    auto loader = std::make_shared<ui::ImageLoader>();
    loader->setTextureCache(&cache);
    loader->setSize(42, 42);
    loader->setSource("a.png");
    loader->setSource("b.png");  // the answer for a.png comes too late to show
    ASSERT_EQ(pending.size(), 2u);
    pending[0].second(display::Texture::fromColor(10, 10, 0xFFFFFFFF));
    EXPECT_FALSE(loader->isLoaded());
    pending[1].second(display::Texture::fromColor(84, 42, 0xFFFFFFFF));
    ASSERT_TRUE(loader->isLoaded());
    loader->validate();
    // 84 x 42 has to shrink by 42 / 84 = 0.5 to fit the width. It is then 21 high, and (42 - 21) /
    // 2 = 10.5 centres it.
    EXPECT_FLOAT_EQ(loader->image()->scaleX(), 0.5f);  // fitted, aspect kept, centred
    EXPECT_FLOAT_EQ(loader->image()->y(), 10.5f);
    auto second = std::make_shared<ui::ImageLoader>();
    second->setTextureCache(&cache);
    second->setSource("b.png");
    EXPECT_EQ(pending.size(), 2u);  // from the cache
    EXPECT_TRUE(second->isLoaded());
    cache.put("c.png", display::Texture::fromColor(1, 1, 0xFFFFFFFF));
    cache.put("d.png", display::Texture::fromColor(1, 1, 0xFFFFFFFF));
    // There is room for two textures, so c.png and d.png push b.png out.
    EXPECT_FALSE(cache.has("b.png"));
    EXPECT_EQ(cache.size(), 2u);
    ui::ImageLoader::loader = nullptr;
}

TEST(ScrollContainerControl, ScrollBarsScrollTheContentAndFixedBarsTakeRoom) {
    Rig rig;
    // A fixedFloat bar lies over the content and leaves the full 300; a fixed bar takes its own
    // width of 10 and leaves 290.
    struct Case {
        const char* mode;
        float visibleWidth;
    };
    for (const Case& c : {Case{"fixedFloat", 300}, Case{"fixed", 290}}) {
        auto box = std::make_shared<ui::ScrollContainer>();
        box->setSize(300, 200);
        box->scrollBarDisplayMode = c.mode;
        box->interactionMode = "touchAndScrollBars";
        box->horizontalScrollPolicy = ui::ScrollPolicy::Off;
        box->verticalScrollBarFactory = [] {
            auto bar = std::make_shared<ui::ScrollBar>();
            bar->setSize(10, 0);
            return bar;
        };
        box->layout = std::make_shared<ui::VerticalLayout>();
        for (int i = 0; i < 10; ++i) box->addContent(std::make_shared<display::Quad>(280, 100));
        rig.stage->addChild(box);
        box->validate();
        EXPECT_FLOAT_EQ(box->visibleWidth(), c.visibleWidth) << c.mode;
        ASSERT_NE(box->verticalScrollBar(), nullptr);
        EXPECT_TRUE(box->verticalScrollBar()->visible()) << c.mode;
        EXPECT_DOUBLE_EQ(box->maxVerticalScrollPosition(), 800);
        // The bar and the box keep each other in step, so after a change on one side the test
        // reads the other. The view port moves against the scroll: position 400 puts it at y -400.
        box->verticalScrollBar()->setValue(400);  // the bar moves the content
        EXPECT_DOUBLE_EQ(box->verticalScrollPosition(), 400);
        EXPECT_FLOAT_EQ(box->viewPort().y(), -400);
        box->scrollToPosition(0, 100);  // and the content moves the bar
        EXPECT_DOUBLE_EQ(box->verticalScrollBar()->value(), 100);
        box->removeFromParent(true);
    }
}
