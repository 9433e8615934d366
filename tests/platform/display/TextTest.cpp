/*
 * Checks how a bitmap font reads its XML, places characters and shrinks text, and how a TextField
 * draws with such a font. The layout tests call arrange directly and compare positions derived
 * from the block font's metrics, with no drawing involved. The TextField test draws into a
 * RecordingBackend and inspects the recorded vertices. Fonts are registered by name and errors go
 * to one handler, both shared by the whole process, so the tests that set them undo it at the end.
 */
#include <gtest/gtest.h>

#include "TestFont.h"
#include "display/DisplayErrors.h"
#include "display/Painter.h"
#include "display/RecordingBackend.h"
#include "display/TextField.h"

using namespace display;
using display::testing::testFont;

namespace {
// Taking out one coordinate lets a whole layout be compared at once, count and order included.
std::vector<float> xs(const std::vector<CharLocation>& chars) {
    std::vector<float> out;
    for (auto& c : chars) out.push_back(c.x);
    return out;
}
std::vector<float> ys(const std::vector<CharLocation>& chars) {
    std::vector<float> out;
    for (auto& c : chars) out.push_back(c.y);
    return out;
}
}  // namespace

TEST(BitmapFont, ReadsTheDescription) {
    auto font = testFont();
    ASSERT_TRUE(font->valid()) << font->error();
    EXPECT_EQ(font->name(), "Blocks_clffffff");
    EXPECT_FLOAT_EQ(font->size(), 10);
    EXPECT_FLOAT_EQ(font->lineHeight(), 12);
    EXPECT_EQ(font->numChars(), 4u);
    // Kerning is kept with the second character and looked up by the one before it.
    EXPECT_FLOAT_EQ(font->getChar('B')->kernings.at('A'), -2);
    EXPECT_EQ(font->getChar('Z'), nullptr);
}

TEST(BitmapFont, LayoutTable) {
    auto font = testFont();
    TextFormat plain;
    TextFormat noKerning;
    noKerning.kerning = false;
    TextFormat doubled;
    doubled.size = 20;
    TextFormat centred;
    centred.horizontalAlign = HAlign::Center;
    centred.verticalAlign = VAlign::Center;
    TextFormat right;
    right.horizontalAlign = HAlign::Right;
    right.verticalAlign = VAlign::Bottom;
    // One text in one box, with the expected corners of its characters. Kerning puts B at 10 − 2 =
    // 8. In "A Z" the space adds 5 but yields no location, and Z, which the font lacks, is
    // replaced at 15. Centring uses the visible width of 8, not the advance of 10: x = (20 − 8)/2
    // = 6, and y = (20 − 12)/2 + 1 = 5.
    struct Case {
        const char* name;
        std::string text;
        float width, height;
        TextFormat format;
        bool wrap;
        std::vector<float> x, y;
    } cases[] = {
        {"kerning", "AB", 100, 50, plain, false, {0, 8}, {1, 1}},
        {"no kerning", "AB", 100, 50, noKerning, false, {0, 10}, {1, 1}},
        {"space and unknown char", "A Z", 100, 50, plain, false, {0, 15}, {1, 1}},
        {"line feed", "A\nB", 100, 50, plain, false, {0, 0}, {1, 13}},
        {"crlf", "A\r\nA", 100, 50, plain, false, {0, 0}, {1, 13}},
        {"scaled", "AA", 100, 50, doubled, false, {0, 20}, {2, 2}},
        {"wrap at space", "AA AA", 25, 50, plain, true, {0, 10, 0, 10}, {1, 1, 13, 13}},
        {"no wrap", "AA AA", 25, 50, plain, false, {0, 10, 25, 35}, {1, 1, 1, 1}},
        {"centred", "A", 20, 20, centred, false, {6}, {5}},
        {"right bottom", "A", 20, 20, right, false, {12}, {9}},
    };
    for (const Case& c : cases) {
        const auto chars = font->arrange(c.text, c.width, c.height, c.format, c.wrap, false);
        EXPECT_EQ(xs(chars), c.x) << c.name;
        EXPECT_EQ(ys(chars), c.y) << c.name;
    }
}

// Wrapped text breaks at spaces only: a word wider than the box stays whole on its
// line, and the text is set smaller until that word fits, with or without auto-scale.
TEST(BitmapFont, AWordWiderThanItsBoxIsNeverBrokenButSetSmaller) {
    auto font = testFont();
    for (bool autoScale : {false, true}) {
        float used = 0;
        // At size 10 the long word is 3·10 + 8 = 38 wide, so it fits the box of 25 only below a
        // size of about 6.6.
        const auto chars = font->arrange("AA AAAA", 25, 100, TextFormat(), true, autoScale, &used);
        // The space has no location, so indices 0 and 1 are the first word and 2 to 5 the second.
        ASSERT_EQ(chars.size(), 6u) << autoScale;
        // "AA" on the first line, the four-letter word whole on the second.
        EXPECT_EQ(chars[0].y, chars[1].y) << autoScale;
        for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(chars[i].y, chars[2].y) << autoScale;
        EXPECT_GT(chars[2].y, chars[0].y) << autoScale;
        EXPECT_LT(used, 10) << autoScale;
        EXPECT_LE(BitmapFont::boundsOf(chars).right(), 25.01f) << autoScale;
    }
    // A text that wraps at its spaces keeps its size.
    float used = 0;
    // Both words are 18 wide, under the 25 of the box, so wrapping alone is enough.
    font->arrange("AA AA", 25, 50, TextFormat(), true, false, &used);
    EXPECT_EQ(used, 10);
}

TEST(BitmapFont, AutoScaleShrinksUntilItFits) {
    auto font = testFont();
    TextFormat big;
    big.size = 30;
    float used = 0;
    // At size 30 the text would be 3·30 + 24 = 114 wide; at size 10 it is 38. The bounds below
    // therefore expect a size near 10: shrinking must neither stop early nor run far past the fit.
    const auto chars = font->arrange("AAAA", 40, 20, big, false, true, &used);
    EXPECT_LE(used, 10);
    EXPECT_GT(used, 8);
    EXPECT_LE(BitmapFont::boundsOf(chars).right(), 40.01f);
}

TEST(BitmapFont, BadDescriptionsLeaveTheFontEmpty) {
    // A faulty description and a piece of text its error must contain, such as the line of the
    // fault or the missing part.
    struct Case {
        std::string xml;
        std::string mentions;
    } cases[] = {
        {"<font><info face='x' size='10'/><common lineHeight='12'/><chars><char id='65' x='0'", "line 1"},
        {"<font>\n<info face='x' size='10'/>\n<common lineHeight='12'/>\n<chars>\n<char x='0'/></chars></font>",
         "line 5"},
        {"<font><info face='x' size='10'/></font>", "no common"},
        {"<font><info face='x' size='10'/><common lineHeight='12'/><chars><char id='65' page='3'/></chars></font>",
         "page 3"},
        {"<font><info face='x' size='10'/><common lineHeight='12'/></font>", "no characters"},
        // The page is 8 x 8.
        {"<font><info face='x' size='10'/><common lineHeight='12'/><chars><char id='65' x='4' width='8' "
         "height='4'/></chars></font>",
         "outside its page"},
        {"<font><info face='x' size='10'/><common lineHeight='12'/><chars><char id='65' x='nan' width='2' "
         "height='2'/></chars></font>",
         "outside its page"},
        {"not xml at all", "blocks.fnt"},
    };
    std::vector<std::string> reported;
    setErrorHandler([&](const std::string& m) { reported.push_back(m); });
    for (const Case& c : cases) {
        // On this 8×8 page a character at x = 4 with width 8 would end at 12. The nan row needs
        // care in the bounds check: NaN compares false with any number, so a test for "too large"
        // alone would let it through.
        BitmapFont font(Texture::fromColor(8, 8, 0xFFFFFFFF), c.xml, "blocks.fnt");
        EXPECT_FALSE(font.valid());
        EXPECT_EQ(font.numChars(), 0u);
        EXPECT_NE(font.error().find("blocks.fnt"), std::string::npos) << font.error();
        EXPECT_NE(font.error().find(c.mentions), std::string::npos) << font.error();
        // An invalid font must still be usable without harm: it lays out nothing.
        EXPECT_TRUE(font.arrange("AB", 100, 100, TextFormat(), true, false).empty());
    }
    setErrorHandler(nullptr);
    // One report per bad font, not one for each thing wrong in it.
    EXPECT_EQ(reported.size(), std::size(cases));
}

TEST(TextField, DrawsWithItsRegisteredFont) {
    auto backend = std::make_shared<RecordingBackend>();
    Painter painter(backend);
    TextFormat format;
    format.font = "blocks";
    format.color = 0xFF0000;
    TextField field(100, 20, "AB?", format);
    auto draw = [&] {
        // Clears the former frame's record, so that draws[0] below belongs to the frame just
        // drawn.
        backend->reset();
        painter.beginFrame(100, 100, Rectangle(0, 0, 100, 100), 100, 100, 0xFF000000);
        painter.renderObject(field);
        painter.endFrame();
        return painter.lastFrameStats();
    };
    EXPECT_EQ(draw().drawCalls, 0);  // no font registered yet: nothing shown, nothing broken
    // The field already exists and has been drawn; registering the font afterwards must still
    // reach it at the next draw.
    BitmapFont::registerFont("blocks", testFont());
    // Three characters at four vertices each.
    EXPECT_EQ(draw().vertices, 12);
    EXPECT_EQ(backend->draws[0].vertices[0].r, 255);
    EXPECT_EQ(backend->draws[0].vertices[0].g, 0);
    // Width resizes the box, not the scale.
    field.setWidth(50);
    EXPECT_FLOAT_EQ(field.scaleX(), 1);
    EXPECT_FLOAT_EQ(field.width(), 50);
    // The text ends at 24, so a hit at x = 45 shows that the box counts, not just the letters.
    EXPECT_EQ(field.hitTest({45, 5}), &field);
    // Auto-size follows the text.
    field.setAutoSize(TextField::AutoSize::Horizontal);
    // B starts at 8 and advances 10, so '?' starts at 18 and, being 6 wide, ends at 24.
    EXPECT_FLOAT_EQ(field.width(), 24);
    // The registry outlasts the test; a font left in it would break the check for no draw calls if
    // the test ran again in this process.
    BitmapFont::unregisterFont("blocks");
}
