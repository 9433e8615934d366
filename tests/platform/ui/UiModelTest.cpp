/*
 * Tests the models behind the controls without a stage: text editing, layouts, the scroller and
 * the reuse of renderers. Time is passed in by hand, so results do not hang on a clock. The parts
 * meet in the last test, where the scroller's position goes into the layout's visibleRange() and
 * the range that comes out, its end not included, tells the recycler which items need a renderer.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Layout.h"
#include "ui/RendererRecycler.h"
#include "ui/Scroller.h"
#include "ui/TextEditing.h"

TEST(TextEditing, TypingHonoursRestrictMaxCharsAndEditable) {
    // An empty restrict and a maxChars of 0 both mean no limit. A ^ at the front allows what is
    // not listed, a later ^ takes characters back out, and a backslash makes the dash a character
    // instead of a range.
    struct Case {
        const char* what;
        std::string restrict;
        std::size_t maxChars;
        std::vector<std::string> typed;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"free", "", 0, {"Hello", " ", "wörld"}, "Hello wörld"},
             {"digits only", "0-9", 0, {"a1b2", "3"}, "123"},
             {"all but digits", "^0-9", 0, {"a1b2"}, "ab"},
             {"capitals but Q", "A-Z^Q", 0, {"QUIZ", "abc"}, "UIZ"},
             {"escaped dash", "a-c\\-", 0, {"a-d-c"}, "a--c"},
             {"limit", "", 5, {"abc", "defgh"}, "abcde"},
             {"limit counts characters, not bytes", "", 3, {"äöüß"}, "äöü"},
             {"no line breaks", "", 0, {"one\ntwo"}, "onetwo"},
         }) {
        ui::TextEditing t;
        t.setRestrict(c.restrict);
        t.maxChars = c.maxChars;
        // Text that is too long is cut, not refused whole: with a limit of 5, abc and then defgh
        // give abcde.
        for (const auto& s : c.typed) t.insert(s);
        EXPECT_EQ(t.text(), c.expected) << c.what;
    }
}

TEST(TextEditing, CaretEditsAndPasswordDisplay) {
    ui::TextEditing t;
    int changes = 0;
    t.onChange = [&] { ++changes; };
    t.setText("secret");
    EXPECT_EQ(t.caret(), 6u);
    t.moveLeft();
    t.moveLeft();
    // Two steps left from 6 put the caret at 4, between secr and et. It ends up behind the new
    // text, so the next backspace takes the Y.
    t.insert("XY");
    EXPECT_EQ(t.text(), "secrXYet");
    t.backspace();
    t.home();
    EXPECT_FALSE(t.backspace());
    t.deleteForward();
    EXPECT_EQ(t.text(), "ecrXet");
    t.end();
    EXPECT_FALSE(t.deleteForward());
    // setText(), insert(), backspace() and deleteForward() made one change each; caret moves, and
    // deletions at either end of the text, report none.
    EXPECT_EQ(changes, 4);
    t.displayAsPassword = true;
    EXPECT_EQ(t.displayText(), "••••••");
    t.editable = false;
    EXPECT_FALSE(t.insert("z"));
    EXPECT_EQ(t.text(), "ecrXet");
    // Broken UTF-8 becomes replacement characters, never a crash.
    t.setText(std::string("a\xC3") + "b\xFF");
    // The four are a, a replacement for the \xC3 that lacks its second byte, b, and a replacement
    // for \xFF. The literal is in two pieces because \xC3b would be read as one hex escape.
    EXPECT_EQ(t.length(), 4u);
}

TEST(Layout, VerticalLayoutAlignsAndMeasures) {
    ui::VerticalLayout v;
    v.gap = 10;
    v.paddingTop = 5;
    v.paddingBottom = 5;
    v.horizontalAlign = ui::HorizontalAlign::Center;
    auto r = v.layout({{100, 20}, {50, 30}}, 200, 300);
    ASSERT_EQ(r.items.size(), 2u);
    // Across, (200 - 100) / 2 = 50 and (200 - 50) / 2 = 75; down, the second item starts at 5 + 20
    // + 10 = 35.
    EXPECT_DOUBLE_EQ(r.items[0].x, 50);
    EXPECT_DOUBLE_EQ(r.items[1].x, 75);
    EXPECT_DOUBLE_EQ(r.items[1].y, 35);
    EXPECT_DOUBLE_EQ(r.contentHeight, 70);
    v.verticalAlign = ui::VerticalAlign::Middle;
    // Padding comes off first: 130 - 5 - 5 leaves 120, and (120 - 20) / 2 = 50 goes above the
    // item.
    EXPECT_DOUBLE_EQ(v.layout({{100, 20}}, 200, 130).items[0].y, 5 + 50);
}

TEST(Layout, TiledRowsFillRowsThenGoDown) {
    // The friend selector's rows: padding 15 above and below, gap 15.
    ui::TiledRowsLayout t;
    t.paddingTop = t.paddingBottom = 15;
    t.setGap(15);
    std::vector<ui::ItemSize> items(5, {100, 40});
    auto r = t.layout(items, 330, 200);
    EXPECT_EQ(t.columnCount(100, 330), 3u);  // 3*100 + 2*15 = 330
    EXPECT_DOUBLE_EQ(r.items[2].x, 230);
    EXPECT_DOUBLE_EQ(r.items[3].x, 0);
    EXPECT_DOUBLE_EQ(r.items[3].y, 15 + 40 + 15);
    EXPECT_DOUBLE_EQ(r.contentHeight, 15 + 40 + 15 + 40 + 15);
    auto range = t.visibleRange(300, {100, 40}, 330, 100, 0, 165);  // rows 2.. of 55 each
    // Row n starts at 15 + 55 * n. The view runs from 165 to 265: (165 - 15) / 55 falls in row 2
    // and (265 - 15) / 55 in row 4, so items 6 to 14 are wanted and 15 is the end.
    EXPECT_EQ(range.first, 6u);
    EXPECT_EQ(range.second, 15u);
}

TEST(Scroller, DragFollowsTheFingerPastTheSlopThenThrowsAndRests) {
    ui::Scroller s;
    s.setViewport(300, 400);
    s.setContent(300, 2000);
    int starts = 0, completes = 0;
    s.onScrollStart = [&] { ++starts; };
    s.onScrollComplete = [&] { ++completes; };
    s.touchBegan(100, 300, 0);
    s.touchMoved(100, 295, 10);
    EXPECT_FALSE(s.isDragging());  // inside the slop
    s.touchMoved(100, 290, 20);
    EXPECT_TRUE(s.isDragging());
    s.touchMoved(100, 240, 40);
    // The drag began at 290, so 290 - 240 = 50 is scrolled; the first 10 points are lost to the
    // slop.
    EXPECT_DOUBLE_EQ(s.verticalScrollPosition(), 50);
    EXPECT_DOUBLE_EQ(s.horizontalScrollPosition(), 0);  // nothing to scroll across
    s.touchEnded(100, 200, 50);
    EXPECT_FALSE(s.isDragging());
    EXPECT_TRUE(s.isScrolling());  // thrown
    double at = s.verticalScrollPosition();
    for (int i = 0; i < 600 && s.isScrolling(); ++i) s.advanceTime(1.0 / 60);
    EXPECT_FALSE(s.isScrolling());
    EXPECT_GT(s.verticalScrollPosition(), at);
    EXPECT_LE(s.verticalScrollPosition(), s.maxVerticalScrollPosition());
    EXPECT_EQ(starts, 1);
    // The throw belongs to the same scroll as the drag, so completion is reported once, at rest.
    EXPECT_EQ(completes, 1);
}

TEST(Scroller, AnimatedScrollClampsAndATouchStopsIt) {
    ui::Scroller s;
    s.setViewport(100, 100);
    s.setContent(100, 500);
    s.scrollToPosition(0, 9999, 0.5);
    s.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(s.verticalScrollPosition(), 400);
    s.scrollToPosition(0, 0, 1.0);
    s.advanceTime(0.2);
    double mid = s.verticalScrollPosition();
    s.touchBegan(50, 50, 0);
    s.advanceTime(0.5);
    // The touch dropped the animation, so more time moves nothing.
    EXPECT_DOUBLE_EQ(s.verticalScrollPosition(), mid);
    s.setContent(100, 150);  // content shrank: the position follows
    EXPECT_DOUBLE_EQ(s.verticalScrollPosition(), 50);
}

TEST(RendererRecycler, ListScrollingReusesRenderers) {
    struct Row {
        std::size_t item = 0;
        bool visible = false;
    };
    ui::RendererRecycler<Row> rec;
    rec.create = [] { return std::make_shared<Row>(); };
    rec.assign = [](Row& r, std::size_t i) {
        r.item = i;
        r.visible = true;
    };
    rec.park = [](Row& r) { r.visible = false; };
    ui::VerticalLayout layout;
    ui::Scroller scroller;
    scroller.setViewport(300, 400);
    scroller.setContent(300, 1000 * 50);
    auto show = [&] {
        auto range = layout.visibleRange(1000, {300, 50}, 300, 400, 0, scroller.verticalScrollPosition());
        rec.update(range.first, range.second);
    };
    show();
    EXPECT_EQ(rec.active().size(), 8u);
    EXPECT_EQ(rec.created(), 8u);
    Row* first = rec.rendererFor(0);
    scroller.scrollTo(0, 25);  // half a row: nine rows touch the view port
    show();
    // A row that stays in view keeps its renderer; row 8 alone needed a new one.
    EXPECT_EQ(rec.rendererFor(0), first);
    EXPECT_EQ(rec.created(), 9u);
    for (double y = 0; y <= 20000; y += 137) {
        scroller.scrollTo(0, y);
        show();
    }
    EXPECT_LE(rec.created(), 9u);  // a thousand rows, nine renderers
    // The last step is 145 * 137 = 19865, which shows rows 397 to 405, so row 400 has a renderer.
    EXPECT_EQ(rec.rendererFor(400)->item, 400u);
    EXPECT_TRUE(rec.rendererFor(400)->visible);
    for (const auto& idle : rec.idle()) EXPECT_FALSE(idle->visible);
}
