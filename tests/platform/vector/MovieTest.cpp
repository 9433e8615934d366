/*
 * Loads movies from JSON text, builds their symbols by name and plays the clips; the last tests
 * measure text fields on their own. parse() gives back a library even for a bad file, so valid()
 * and error() tell whether it can be used. create() and createMovieClip() then make instances, and
 * a clip moves by advanceFrame(), by the goto calls or by the stage's tick(). The error handler is
 * shared state, so the tests that expect reports install their own and clear it afterwards.
 */
#include <gtest/gtest.h>

#include "display/DisplayErrors.h"
#include "vector/BitmapData.h"
#include "vector/MovieLibrary.h"
#include "vector/Shape.h"
#include "vector/SimpleButton.h"
#include "vector/Stage.h"
#include "vector/TextField.h"

using namespace vector;

namespace {
// Six symbols shared by several tests. A colour is a "#RRGGBB" string or a plain number, so 255 is
// blue. Anim's first entry lasts two frames, so its three entries make 2 + 1 + 1 = 4 frames, with
// outro on the fourth. Symbols use each other by name: Dialog holds Anim and Ok, and Ok takes
// Block and Dot as its faces.
const char* kMovie = R"({
  "format": "vector-movie", "version": 1,
  "symbols": {
    "Dot":   { "type": "shape", "graphics": [ {"op": "fill", "color": "#FF0000"}, {"op": "circle", "x": 0, "y": 0, "radius": 5} ] },
    "Block": { "type": "shape", "graphics": [ {"op": "fill", "color": 255}, {"op": "rect", "x": 0, "y": 0, "width": 10, "height": 10} ] },
    "Label": { "type": "text", "text": "Hi", "size": 14, "color": "#FFFFFF", "width": 80, "height": 20 },
    "Ok":    { "type": "button", "up": "Block", "over": "Dot" },
    "Anim":  { "type": "movieclip", "frames": [
        { "label": "intro", "duration": 2, "children": [ { "depth": 1, "symbol": "Dot", "name": "dot", "x": 5 } ] },
        { "children": [ { "depth": 1, "symbol": "Dot", "name": "dot", "x": 15 }, { "depth": 2, "symbol": "Block", "name": "block" } ] },
        { "label": "outro", "children": [ { "depth": 2, "symbol": "Block", "name": "block", "rotation": 90 } ] } ] },
    "Dialog": { "type": "sprite", "graphics": [ {"op": "fill", "color": "#000000", "alpha": 0.5}, {"op": "rect", "x": 0, "y": 0, "width": 100, "height": 60} ],
        "frames": [ { "children": [ { "depth": 1, "symbol": "Anim", "name": "anim" }, { "depth": 2, "symbol": "Ok", "name": "ok", "matrix": [1, 0, 0, 1, 40, 30] } ] } ] }
  } })";
}  // namespace

TEST(MovieLibrary, BuildsSymbolsByLinkageName) {
    auto lib = MovieLibrary::parse(kMovie, "ui.vmovie");
    ASSERT_TRUE(lib->valid()) << lib->error();
    EXPECT_EQ(lib->symbolNames().size(), 6u);
    EXPECT_EQ(lib->create("Nope"), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<Shape>(lib->create("Dot")));
    // Dot exists but is a shape, so the call that promises a clip answers null.
    EXPECT_EQ(lib->createMovieClip("Dot"), nullptr);
    auto dialog = lib->createMovieClip("Dialog");
    ASSERT_TRUE(dialog);
    // A sprite is built as a clip too; its single entry gives one frame.
    EXPECT_EQ(dialog->totalFrames(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleButton>(dialog->getChildByName("ok")));
    // The last two numbers of the matrix are the offset, 40 across and 30 down.
    EXPECT_FLOAT_EQ(dialog->getChildByName("ok")->x(), 40);
    auto label = std::dynamic_pointer_cast<TextField>(lib->create("Label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Hi");
    EXPECT_EQ(label->defaultTextFormat().color, 0xFFFFFFu);
    // Own graphics below the children.
    EXPECT_TRUE(dialog->hitContent({90, 5}));
}

TEST(MovieClip, FramesLabelsAndInstances) {
    auto lib = MovieLibrary::parse(kMovie, "ui.vmovie");
    auto anim = lib->createMovieClip("Anim");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->totalFrames(), 4);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_EQ(anim->currentLabel(), "intro");
    // Frames count from 1, and a label's number includes the repeats of the entries before it.
    EXPECT_EQ(anim->labels(), (std::vector<std::pair<std::string, int>>{{"intro", 1}, {"outro", 4}}));
    auto dot = anim->getChildByName("dot");
    ASSERT_TRUE(dot);
    anim->advanceFrame();  // frame 2 repeats frame 1
    EXPECT_EQ(anim->currentFrame(), 2);
    EXPECT_EQ(anim->currentFrameLabel(), "");
    // currentLabel() keeps the last label passed, while currentFrameLabel() is empty unless a
    // label sits on this very frame.
    EXPECT_EQ(anim->currentLabel(), "intro");
    anim->advanceFrame();
    EXPECT_EQ(anim->getChildByName("dot"), dot);  // same symbol, same depth: the instance stays
    EXPECT_FLOAT_EQ(dot->x(), 15);
    EXPECT_EQ(anim->numChildren(), 2);
    anim->gotoAndStop("outro");
    // The outro entry lists the block alone, so the dot of the frame before is taken away.
    EXPECT_EQ(anim->getChildByName("dot"), nullptr);
    EXPECT_FLOAT_EQ(anim->getChildByName("block")->rotation(), 90);
    anim->advanceFrame();  // stopped
    EXPECT_EQ(anim->currentFrame(), 4);
    anim->play();
    anim->advanceFrame();  // wraps
    EXPECT_EQ(anim->currentFrame(), 1);
    // An unknown label throws, whereas a number past the end is held at the last frame.
    EXPECT_THROW(anim->gotoAndStop("missing"), std::invalid_argument);
    anim->gotoAndStop(99);
    EXPECT_EQ(anim->currentFrame(), 4);

    // Code children stay above the timeline's and are left alone.
    auto extra = std::make_shared<Shape>();
    anim->addChild(extra);
    anim->gotoAndStop(3);
    // Frame 3 brings the dot back, yet extra keeps the top place: what the timeline adds has to go
    // in below it.
    EXPECT_EQ(anim->getChildIndex(extra.get()), anim->numChildren() - 1);
    int scripts = 0;
    // The clip stands on frame 3, so the script waits for the step into 4.
    anim->addFrameScript(4, [&] { ++scripts; });
    anim->nextFrame();
    anim->nextFrame();  // already at the end: no new entry
    EXPECT_EQ(scripts, 1);
}

TEST(MovieLibrary, BitmapSymbolsAskTheResolverOnce) {
    auto lib = MovieLibrary::parse(R"({"format": "vector-movie", "version": 1, "symbols": {
        "Art": {"type": "bitmap", "image": "art/hero.png"}, "Missing": {"type": "bitmap", "image": "none.png"}}})",
                                   "art.vmovie");
    ASSERT_TRUE(lib->valid()) << lib->error();
    int asked = 0;
    // A null answer is how the resolver tells the library that it has no such image.
    lib->setImageResolver([&](const std::string& path) -> std::shared_ptr<BitmapData> {
        ++asked;
        return path == "art/hero.png" ? std::make_shared<BitmapData>(12, 8) : nullptr;
    });
    auto a = std::dynamic_pointer_cast<Bitmap>(lib->create("Art"));
    auto b = std::dynamic_pointer_cast<Bitmap>(lib->create("Art"));
    ASSERT_TRUE(a && b);
    // Two separate bitmaps over the same pixels, which is how one answer serves both.
    EXPECT_EQ(a->bitmapData(), b->bitmapData());
    EXPECT_FLOAT_EQ(a->width(), 12);
    display::setErrorHandler([](const std::string&) {});
    auto missing = std::dynamic_pointer_cast<Bitmap>(lib->create("Missing"));
    display::setErrorHandler(nullptr);
    ASSERT_TRUE(missing);
    // A missing image still gives a Bitmap, empty and 0 wide, so the symbol can be placed all the
    // same.
    EXPECT_EQ(missing->width(), 0);
    // One question for art/hero.png, though Art was built twice, and one for none.png.
    EXPECT_EQ(asked, 2);
    display::setErrorHandler([](const std::string&) {});
    // Three bytes are fewer than the eight of a PNG signature; decoding answers null instead of
    // throwing.
    EXPECT_EQ(BitmapData::fromPng({1, 2, 3}, "broken.png"), nullptr);
    display::setErrorHandler(nullptr);
}

TEST(MovieClip, NestedClipsPlayOnTheStageTick) {
    auto lib = MovieLibrary::parse(kMovie, "ui.vmovie");
    Stage stage(100, 100);
    auto dialog = lib->createMovieClip("Dialog");
    stage.addChild(dialog);
    auto anim = std::dynamic_pointer_cast<MovieClip>(dialog->getChildByName("anim"));
    ASSERT_TRUE(anim);
    stage.tick();
    stage.tick();
    // Dialog has a single frame, so this shows that a nested clip runs on its own count: from 1,
    // two ticks lead to 3.
    EXPECT_EQ(anim->currentFrame(), 3);
}

TEST(MovieLibrary, BadFilesLeaveItEmptyAndSayWhere) {
    // Places in the messages count from 1, so the empty frame in the matrix case is frame 1. The
    // first child of its frame 2 puts A inside A, yet the matrix is what gets reported: entries
    // are checked before the search for symbols that contain themselves.
    struct Case {
        std::string text;
        std::string mentions;
    } cases[] = {
        {"{\n  \"format\": \"vector-movie\",\n  \"version\": 1,\n  \"symbols\": {,}\n}", "line 4"},
        {R"({"format": "other", "version": 1, "symbols": {}})", "not a vector-movie"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {}, "scale": 1e999})", "number overflow"},
        {R"({"format": "vector-movie", "version": 1, "symbols": )" + std::string(20000, '[') + std::string(20000, ']') + "}",
         "nesting deeper"},
        {R"({"format": "vector-movie", "version": 7, "symbols": {}})", "version"},
        {R"({"format": "vector-movie", "version": -3.3e46, "symbols": {}})", "version"},
        {R"({"format": "vector-movie", "version": "1", "symbols": {}})", "version"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "video"}}})", "unknown type"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "sprite", "frames": [{"children": [{"symbol": "B"}]}]}}})",
         "unknown symbol \"B\""},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "sprite", "frames": [{"children": [{"symbol": "A"}]}]}}})",
         "contains itself"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "shape", "graphics": [{"op": "fill", "color": "red"}]}}})",
         "symbol \"A\" graphics 1: a colour"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "shape", "graphics": [{"op": "fill"}, {"op": "rect", "x": 0}]}}})",
         "symbol \"A\" graphics 2: \"rect\" needs \"y\""},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "sprite", "frames": [{}, {"children": [{"symbol": "A"}, {"symbol": "A", "matrix": [1, 2]}]}]}}})",
         "symbol \"A\" frame 2 child 2: \"matrix\" must be six numbers"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "text", "size": "big"}}})",
         "symbol \"A\": \"size\" must be a number"},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "button"}}})", "needs \"up\""},
        {R"({"format": "vector-movie", "version": 1, "symbols": {"A": {"type": "bitmap"}}})", "needs \"image\""},
    };
    int reported = 0;
    display::setErrorHandler([&](const std::string&) { ++reported; });
    // Some texts are valid JSON with values that do not fit: -3.3e46 is beyond an int, and
    // converting it unchecked would be undefined behaviour. The 20000 brackets have to stop at a
    // depth limit.
    for (const Case& c : cases) {
        auto lib = MovieLibrary::parse(c.text, "bad.vmovie");
        EXPECT_FALSE(lib->valid());
        // A failed file leaves no symbols behind, even when the error sits in the last one read.
        EXPECT_TRUE(lib->symbolNames().empty());
        EXPECT_NE(lib->error().find("bad.vmovie"), std::string::npos) << lib->error();
        EXPECT_NE(lib->error().find(c.mentions), std::string::npos) << lib->error();
    }
    display::setErrorHandler(nullptr);
    // One report for each bad file, no more and no fewer.
    EXPECT_EQ(reported, static_cast<int>(std::size(cases)));
}

TEST(VectorText, MeasuresWrapsAndAutoSizes) {
    TextField field;
    TextFormat f;
    f.size = 16;
    field.setDefaultTextFormat(f);
    field.setText("Hello");
    const float five = field.textWidth();
    EXPECT_GT(five, 20);
    field.setText("Hello Hello");
    // More than twice the width, as the space between the words counts too.
    EXPECT_GT(field.textWidth(), 2 * five);
    EXPECT_EQ(field.numLines(), 1);
    field.setWidth(60);
    field.setWordWrap(true);
    EXPECT_EQ(field.numLines(), 2);
    // 60 less a margin of 4, the same 4 that the automatic width adds to the text below.
    EXPECT_LE(field.textWidth(), 56);
    field.setWordWrap(false);
    field.setAutoSize(TextField::AutoSize::Left);
    // With wrapping off the text is one line again, and the box follows it, rounded up to a whole
    // point, in place of the 60 set before.
    EXPECT_NEAR(field.boxWidth(), std::ceil(field.textWidth() + 4), 1e-3);
    EXPECT_GT(field.boxHeight(), 16);
    field.setText("");
    EXPECT_EQ(field.textWidth(), 0);
}

// A wrap that has to cut a word says so, and where the glyphs are lies inside
// the box as the alignment puts them.
TEST(VectorText, TellsWordsTheWrapCutsAndWhereTheGlyphsAre) {
    // cut is true where a word is too long even for a line of its own. Moving it down from behind
    // Hi does not help, so that case counts too.
    struct Case {
        const char* text;
        float width;
        bool wrap;
        bool cut;
    };
    const Case cases[] = {
        {"Hello Hello", 60, true, false},      // broken at the space
        {"Hellohellohello", 60, true, true},   // one word wider than the box
        {"Hi Hellohellohello", 60, true, true},
        {"Hellohellohello", 60, false, false},  // no wrap: one line, however long
        {"Hello\nHello", 300, true, false},     // a line's end of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextField field;
        TextFormat f;
        f.size = 16;
        field.setDefaultTextFormat(f);
        field.setMultiline(true);
        field.setWidth(c.width);
        field.setWordWrap(c.wrap);
        field.setText(c.text);
        EXPECT_EQ(field.wordsBroken() > 0, c.cut);
    }
    TextField field;
    TextFormat f;
    f.size = 16;
    f.align = TextFormat::Align::Center;
    field.setDefaultTextFormat(f);
    field.setWidth(200);
    field.setText("Hello");
    const Rectangle r = field.textBounds();
    EXPECT_NEAR(r.width, field.textWidth(), 1e-3);
    // x counts from the edge of the box, not of the text: in a box of 200 the middle of the glyphs
    // lies at 100.
    EXPECT_NEAR(r.x + r.width / 2, 100, 1);
    EXPECT_GT(r.height, 10);
    field.setText("");
    EXPECT_TRUE(field.textBounds().isEmpty());
}
