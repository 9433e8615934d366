/*
 * Draws vector objects through a 64 by 64 display host and checks pixels of its screenshots, and
 * also covers off-screen bitmaps, masks, colour filters, glyphs and input passed in by the host.
 * One host and one VectorLayer serve the whole suite, and both stages are emptied before each
 * test. A test fills the layer's vector stage, sometimes with a quad on the host's own stage below
 * it, and reads the result back. Most colours are compared channel by channel with a tolerance, so
 * small rounding differences in blending do not fail a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "vector/BitmapData.h"
#include "vector/ColorMatrixFilter.h"
#include "vector/MovieLibrary.h"
#include "vector/Shape.h"
#include "vector/Sprite.h"
#include "vector/TextField.h"
#include "vector/VectorEvent.h"
#include "vector/VectorLayer.h"

using namespace vector;

namespace {
::testing::AssertionResult near(uint32_t got, uint32_t expected, int tolerance = 4) {
    // Only red, green and blue are compared; the top byte is ignored, so a test that cares about
    // alpha must check it separately or use nearArgb. The casts to int let a difference go below
    // zero before std::abs.
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((expected >> shift) & 255)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << expected;
    return ::testing::AssertionSuccess();
}

// Host and layer live in function-local statics, shared by all tests of the suite. Whatever a test
// changes on them beyond the children of the two stages is still there for the next one.
class VectorRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display::DisplayHostOptions o;
        o.window.width = 64;
        o.window.height = 64;
        o.window.highDpi = false;
        o.window.vsync = false;
        // Static, so the clock is still alive after this function returns, as the host made with
        // it is.
        static runtime::ManualClock clock;
        host() = display::DisplayHost::create(o, clock);
        // Without a host there is nothing to attach to; the layer stays empty and SetUp skips each
        // test.
        if (host()) layer() = VectorLayer::attach(*host());
    }
    static void TearDownTestSuite() {
        // The layer goes first, while the host it was attached to still exists.
        layer().reset();
        host().reset();
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so the lines below never use a null host, and the test
        // body does not run.
        if (!host()) GTEST_SKIP() << "no OpenGL ES context";
        host()->stage().removeChildren(0, -1, true);
        layer()->vectorStage()->removeChildren();
    }
    static std::unique_ptr<display::DisplayHost>& host() {
        static std::unique_ptr<display::DisplayHost> h;
        return h;
    }
    static std::shared_ptr<VectorLayer>& layer() {
        static std::shared_ptr<VectorLayer> l;
        return l;
    }
    Stage& vstage() { return *layer()->vectorStage(); }
};
}  // namespace

TEST_F(VectorRender, DrawsAboveTheGpuTreeWithAlpha) {
    host()->stage().addChild(std::make_shared<display::Quad>(64, 64, 0x00FF00));
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0xFF0000);
    sprite->graphics().drawRect(0, 0, 32, 32);
    // A second beginFill changes the fill for what follows: the square stays opaque red and the
    // circle is blue at half alpha.
    sprite->graphics().beginFill(0x0000FF, 0.5f);
    sprite->graphics().drawCircle(48, 48, 10);
    sprite->graphics().endFill();
    vstage().addChild(sprite);
    const display::Bitmap b = host()->screenshot();
    EXPECT_TRUE(near(b.getPixel(10, 10), 0xFF0000));
    // Half blue over the green quad: green 255 and blue 255 each drop to about 128, giving
    // 0x008080.
    EXPECT_TRUE(near(b.getPixel(48, 48), 0x008080));
    // Right of the square, which ends at x 32, and above the circle, which starts at y 38, so the
    // quad shows through.
    EXPECT_TRUE(near(b.getPixel(40, 10), 0x00FF00));
}

TEST_F(VectorRender, TextAndMovieSymbolsShow) {
    auto lib = MovieLibrary::parse(R"({"format": "vector-movie", "version": 1, "symbols": {
        "Back": {"type": "shape", "graphics": [{"op": "fill", "color": "#000040"}, {"op": "rect", "x": 0, "y": 0, "width": 64, "height": 64}]},
        "Label": {"type": "text", "text": "MM", "size": 24, "color": "#FFFF00", "bold": true, "width": 64, "height": 40},
        "Screen": {"type": "sprite", "frames": [{"children": [{"symbol": "Back"}, {"symbol": "Label", "name": "label", "y": 10}]}]}}})",
                                   "screen.vmovie");
    ASSERT_TRUE(lib->valid()) << lib->error();
    vstage().addChild(lib->createMovieClip("Screen"));
    const display::Bitmap b = host()->screenshot();
    // Glyph shapes depend on the font, so the test counts yellow pixels instead of naming
    // positions. The tolerance of 40 takes in slightly blended ones but not the dark blue
    // background.
    int yellow = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (near(b.getPixel(x, y), 0xFFFF00, 40)) ++yellow;
    EXPECT_GT(yellow, 40);  // the glyphs are there
    // Below the label, which spans y 10 to 50, so only the "Back" symbol can colour this pixel.
    EXPECT_TRUE(near(b.getPixel(62, 62), 0x000040));
}

TEST_F(VectorRender, BitmapDataDrawTakesAVectorObject) {
    Shape shape;
    shape.graphics().beginFill(0xFF8000);
    shape.graphics().drawRect(0, 0, 8, 8);
    shape.setX(100);  // its own place does not count
    BitmapData data(16, 16, true, 0x00000000);
    // Only the matrix places the drawing: the square covers 4 to 12 on both axes, so (0, 0) stays
    // transparent and (6, 6) is inside. Had x = 100 counted, the square would miss the 16 pixel
    // bitmap altogether.
    ASSERT_TRUE(data.draw(shape, Matrix::translation(4, 4)));
    EXPECT_EQ(data.getPixel32(0, 0) >> 24, 0u);
    EXPECT_TRUE(near(data.getPixel32(6, 6), 0xFF8000));
    // near() has ignored alpha, so opacity is checked on its own.
    EXPECT_EQ(data.getPixel32(6, 6) >> 24, 255u);
    // Shown through a Bitmap.
    auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(data));
    // Four times larger, the square covers 16 to 48 on screen, which puts (30, 30) well inside it.
    bitmap->setScaleX(4);
    bitmap->setScaleY(4);
    vstage().addChild(bitmap);
    EXPECT_TRUE(near(host()->screenshot().getPixel(30, 30), 0xFF8000));
}

TEST_F(VectorRender, PointerInputAndFramesComeFromTheHost) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0xFFFFFF);
    sprite->graphics().drawRect(0, 0, 20, 20);
    vstage().addChild(sprite);
    int clicks = 0, frames = 0;
    sprite->addEventListener(MouseEvent::CLICK, [&](runtime::Event&) { ++clicks; });
    sprite->addEventListener(VectorEvent::ENTER_FRAME, [&](runtime::Event&) { ++frames; });
    display::InputEvent down;
    down.type = display::InputEvent::Type::PointerDown;
    down.x = 5;
    down.y = 5;
    // A copy, so the release has the same position as the press, as a click on one object needs.
    display::InputEvent up = down;
    up.type = display::InputEvent::Type::PointerUp;
    host()->handleInput(down);
    host()->handleInput(up);
    // The counts are read only after this single step, so the test holds whether input is
    // delivered at once or within the frame, and exactly one ENTER_FRAME is expected.
    host()->step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(frames, 1);
}

TEST_F(VectorRender, MasksCutDrawingAndPointer) {
    auto content = std::make_shared<Sprite>();
    content->graphics().beginFill(0xFF0000);
    content->graphics().drawRect(0, 0, 64, 64);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    // The circle reaches 16 pixels from (32, 32), while (4, 4) is about 40 away, inside the
    // content but outside the mask.
    mask->graphics().drawCircle(32, 32, 16);
    vstage().addChild(content);
    vstage().addChild(mask);  // on the tree: keeps its place, not drawn itself
    content->setMask(mask);
    const display::Bitmap b = host()->screenshot();
    // Red here also shows that the mask is not painted, since its black circle was added above the
    // content.
    EXPECT_TRUE(near(b.getPixel(32, 32), 0xFF0000));
    EXPECT_TRUE(near(b.getPixel(4, 4), 0x000000));
    // The pointer follows the same cut: the mask is not a target itself, and content outside it
    // cannot be hit.
    EXPECT_EQ(vstage().targetAt(32, 32), content.get());
    EXPECT_EQ(vstage().targetAt(4, 4), nullptr);
    // Taking the mask off must also clear the mark on the object that served as one.
    content->setMask(nullptr);
    EXPECT_FALSE(mask->isMask());
}

namespace {
// Colour and alpha within `tolerance` each.
::testing::AssertionResult nearArgb(uint32_t got, uint32_t expected, int tolerance = 3) {
    // Unlike near(), this includes the alpha byte.
    for (int shift : {24, 16, 8, 0})
        if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((expected >> shift) & 255)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << expected;
    return ::testing::AssertionSuccess();
}

// Each row of five makes one output channel in the order red, green, blue, alpha: four factors for
// the input channels, then an offset in 0 to 255 units. Opaque red gives 255 * 0.4 = 102, 255 *
// 0.35 = 89 and 255 * 0.3 = 77, which is 0x66594D. This table has a fifth row, while others below
// stop at 20 values.
const std::vector<float> kSepia = {0.4f, 0.4f, 0.4f, 0, 0, 0.35f, 0.35f, 0.35f, 0, 0, 0.3f, 0.3f, 0.3f, 0, 0,
                                   0,    0,    0,    1, 0, 0,     0,     0,     0, 1};

std::shared_ptr<Shape> square(uint32_t argb, float size = 8) {
    auto shape = std::make_shared<Shape>();
    // The packed colour is split because beginFill takes alpha as a fraction: 0x80 becomes 128 /
    // 255, about 0.5.
    shape->graphics().beginFill(argb & 0xFFFFFF, ((argb >> 24) & 255) / 255.f);
    shape->graphics().drawRect(0, 0, size, size);
    shape->graphics().endFill();
    return shape;
}
}  // namespace

// Pixels drawn into a bitmap through a colour matrix: the matrix works on
// straight colours, so a half-transparent pixel keeps its alpha and is tinted
// like an opaque one, and an offset adds its own value whatever the alpha.
TEST_F(VectorRender, ColorMatrixFilterTableThroughBitmapDraw) {
    // `in` and `out` are ARGB with straight colour. In the offset case 64 is added to each colour,
    // so 0x80000000 becomes 0x80404040, its alpha untouched. In the last case alpha is taken from
    // red: 255 * 1 gives 255.
    struct Case {
        const char* what;
        std::vector<float> matrix;
        uint32_t in, out;
    };
    const std::vector<Case> cases = {
        {"red under sepia", kSepia, 0xFFFF0000, 0xFF66594D},
        {"grey under sepia", kSepia, 0xFF808080, 0xFF9A8673},
        {"half-transparent red under sepia", kSepia, 0x80FF0000, 0x8066594D},
        {"offset on half-transparent black", {1, 0, 0, 0, 64, 0, 1, 0, 0, 64, 0, 0, 1, 0, 64, 0, 0, 0, 1, 0},
         0x80000000, 0x80404040},
        {"alpha row halves opaque blue", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 0},
         0xFF0000FF, 0x800000FF},
        {"colour into alpha", {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 1, 0, 0, 0, 0}, 0xFFFF0000,
         0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColorMatrixFilter filter(c.matrix);
        // The same matrix is checked twice: by direct calculation within 1 per channel, then drawn
        // into a bitmap within the default 3.
        EXPECT_TRUE(nearArgb(filter.apply(c.in), c.out, 1));
        // The filtered square inside a holder: what a bitmap draws is the holder's content.
        DisplayObjectContainer holder;
        // The square covers 2 to 10 on both axes, so (5, 5) is inside and (0, 0) outside.
        auto shape = square(c.in);
        shape->setX(2);
        shape->setY(2);
        shape->setFilters({std::make_shared<ColorMatrixFilter>(c.matrix)});
        holder.addChild(shape);
        BitmapData data(12, 12, true, 0x00000000);
        ASSERT_TRUE(data.draw(holder));
        EXPECT_TRUE(nearArgb(data.getPixel32(5, 5), c.out));
        EXPECT_EQ(data.getPixel32(0, 0) >> 24, 0u);  // outside the square, nothing
    }
}

// On the stage: the filtered object keeps its place and alpha, filters apply
// in order, and the object keeps copies of the filters it was given.
TEST_F(VectorRender, FiltersOnTheStage) {
    host()->stage().addChild(std::make_shared<display::Quad>(64, 64, 0x00FF00));
    auto sepia = std::make_shared<ColorMatrixFilter>(kSepia);
    auto left = square(0xFFFF0000, 16);
    left->setX(4);
    left->setY(4);
    left->setFilters({sepia});
    // If `left` shared this filter, its square would turn black, as this matrix keeps nothing but
    // alpha.
    sepia->setMatrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});  // not seen by `left`
    auto right = std::make_shared<Sprite>();
    // The filters sit on the parent sprite and the square is its child, so this also covers
    // filtering of a container's content.
    right->addChild(square(0xFFFF0000, 16));
    right->setX(40);
    right->setY(4);
    right->setAlpha(0.5f);
    // Sepia, then only the red channel kept: the second works on what the first made.
    right->setFilters({std::make_shared<ColorMatrixFilter>(kSepia),
                       std::make_shared<ColorMatrixFilter>(std::vector<float>{
                           1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})});
    vstage().addChild(left);
    vstage().addChild(right);
    const display::Bitmap b = host()->screenshot();
    EXPECT_TRUE(near(b.getPixel(12, 12), 0x66594D));
    // The order matters: with the red-only filter first, sepia would still give (102, 89, 77), and
    // the blend would be near (51, 172, 38).
    EXPECT_TRUE(near(b.getPixel(48, 12), 0x338000));  // (102, 0, 0) at half over green
    EXPECT_TRUE(near(b.getPixel(30, 12), 0x00FF00));
    EXPECT_TRUE(near(b.getPixel(12, 30), 0x00FF00));
    left->setFilters({});
    // An empty list removes the filter, and the next screenshot shows the plain red again.
    EXPECT_TRUE(near(host()->screenshot().getPixel(12, 12), 0xFF0000));
}

namespace {
// Every letter of the game's two languages, and the digits and signs its texts use.
std::vector<std::string> everyLetter() {
    std::vector<std::string> out;
    // Encodes one code point as UTF-8. For Ж, 0x416, the two-byte branch gives 0xC0 | 0x10 = 0xD0
    // and 0x80 | 0x16 = 0x96. There is no four-byte branch, so codes must stay below 0x10000.
    auto add = [&out](int code) {
        std::string s;
        if (code < 0x80) {
            s += char(code);
        } else if (code < 0x800) {
            s += char(0xC0 | (code >> 6));
            s += char(0x80 | (code & 0x3F));
        } else {
            s += char(0xE0 | (code >> 12));
            s += char(0x80 | ((code >> 6) & 0x3F));
            s += char(0x80 | (code & 0x3F));
        }
        out.push_back(s);
    };
    for (int c = 'A'; c <= 'Z'; ++c) add(c);
    for (int c = 'a'; c <= 'z'; ++c) add(c);
    for (int c = 0x410; c <= 0x44F; ++c) add(c);  // А … я
    add(0x401);                                   // Ё
    add(0x451);                                   // ё
    for (int c = '0'; c <= '9'; ++c) add(c);
    // The "?" is left out on purpose of the comparison below: it would match the reference picture
    // and count as a failure.
    for (int c : {int('!'), int(','), int('.'), int(':'), int('%'), int('+'), int('-'), int('('), int(')'), 0xAB, 0xBB, 0x2014}) add(c);
    return out;
}

// The field is as large as the window, and white text on the empty stage lets lit pixels be
// counted. The default format is set before the text, so the text is laid out with it.
std::shared_ptr<TextField> bigText(const std::string& text, float size, bool bold) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.size = size;
    format.bold = bold;
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setWidth(64);
    field->setHeight(64);
    field->setText(text);
    return field;
}
}  // namespace

// The alert title's 56 px is the largest size of the game's text: there every letter of
// both languages is drawn as itself, never as the "?" of a full atlas, in the regular and
// the bold face; and text drawn before the atlas grew still draws the same after it.
TEST_F(VectorRender, EveryLetterOfBothLanguagesShowsAtTheLargestSize) {
    for (bool bold : {false, true}) {
        const std::string face = bold ? "bold" : "regular";
        // Laid out and drawn while the atlas holds one glyph.
        auto early = bigText("Ж", 56, bold);
        vstage().addChild(early);
        const display::Bitmap before = host()->screenshot();
        vstage().removeChildren();
        // Every letter in one field, as a long text asks for them all at once.
        std::string all;
        for (const std::string& letter : everyLetter()) all += letter;
        auto everything = bigText(all, 56, bold);
        vstage().addChild(everything);
        // The picture is thrown away; the call is here to make the renderer draw the full set of
        // glyphs.
        host()->screenshot();
        vstage().removeChildren();
        // The same field object as before, not a new one, so a layout kept from the first drawing
        // is put to the test.
        vstage().addChild(early);
        const display::Bitmap after = host()->screenshot();
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (before.getPixel(x, y) != after.getPixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << face << ": text laid out before the atlas grew draws otherwise after it";
        vstage().removeChildren();

        // The reference picture for a replaced glyph; each letter below is drawn with the same
        // field size and format, so an equal picture means the letter came out as "?".
        vstage().addChild(bigText("?", 56, bold));
        const display::Bitmap question = host()->screenshot();
        vstage().removeChildren();
        for (const std::string& letter : everyLetter()) {
            vstage().addChild(bigText(letter, 56, bold));
            const display::Bitmap shown = host()->screenshot();
            vstage().removeChildren();
            int lit = 0, unlikeQuestion = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Near white means each channel is at least 195, which leaves out faint edge
                    // pixels. The limit of 4 is low because small signs such as the full stop
                    // light few pixels.
                    if (near(shown.getPixel(x, y), 0xFFFFFF, 60)) ++lit;
                    if (shown.getPixel(x, y) != question.getPixel(x, y)) ++unlikeQuestion;
                }
            EXPECT_GT(lit, 4) << face << " " << letter << " draws nothing";
            EXPECT_GT(unlikeQuestion, 0) << face << " " << letter << " draws as \"?\"";
        }
    }
}
