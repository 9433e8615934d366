// Bitmap fonts: face names that record the look, and descriptions that match their page.
#include "GeneratedContent.h"

#include "anim/Converter.h"
#include "core/BitmapFont.h"
#include "core/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

namespace fs = std::filesystem;
using namespace content;

// The expected names show the rules: fill colour as cl, then shadow as sh, then stroke as st, then
// the size and the page mark. A colour left at nullopt adds no part, and the typeface is not
// recorded. Colours are six lowercase hex digits with leading zeros kept, so 0x000001 becomes
// sh000001 and 0xABCDEF becomes stabcdef.
TEST(BitmapFontSpec, FaceNameRecordsColourShadowStrokeAndSize) {
    struct Case {
        BitmapFontSpec spec;
        std::string face;
    };
    const std::vector<Case> cases = {
        {{"Corvella_Bold", Typeface::SansBold, 45, 0xFFFFFF, 0x000000, std::nullopt}, "Corvella_Bold_clffffff_sh000000_45__0"},
        {{"ComicSans", Typeface::SansCondensedBold, 46, 0x000000, std::nullopt, std::nullopt}, "ComicSans_cl000000_46__0"},
        {{"Title", Typeface::SansBold, 52, 0xFFFFFF, std::nullopt, 0x6B3A12}, "Title_clffffff_st6b3a12_52__0"},
        {{"Both", Typeface::Sans, 20, 0x12AB00, 0x000001, 0xABCDEF}, "Both_cl12ab00_sh000001_stabcdef_20__0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.spec.faceName(), c.face);
        // The resource name is the face name without its page mark. The test below relies on this
        // when it derives the face and page names from the resource list.
        EXPECT_EQ(c.spec.resourceName() + "__0", c.face);
    }
}

TEST(GeneratedFonts, DescriptionsFitTheirPageAndCoverThePrintableCharacters) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    int fonts = 0;
    for (pugi::xml_node res : list.child("resources").children("res")) {
        // A missing attribute reads as false, so resources that are not fonts are passed over
        // here.
        if (!res.attribute("font").as_bool()) continue;
        ++fonts;
        std::string name = res.attribute("name").value();
        std::string fntFile, pngFile;
        // The paths are told apart by extension, so their order in the list does not matter to
        // this test.
        for (pugi::xml_node p : res.children("path")) {
            std::string path = p.attribute("path").value();
            (path.find(".fnt") != std::string::npos ? fntFile : pngFile) = path;
        }
        pugi::xml_document fnt;
        ASSERT_TRUE(fnt.load_file((fixture::builtContent() / fntFile).c_str())) << fntFile;
        pugi::xml_node font = fnt.child("font");
        // The description uses the plain name plus the page mark, while the files in the resource
        // list also carry a content hash.
        EXPECT_EQ(std::string(font.child("info").attribute("face").value()), name + "__0");
        EXPECT_EQ(std::string(font.child("pages").child("page").attribute("file").value()), name + "__0.png");
        auto image = decodePng(fixture::readFile(fixture::builtContent() / pngFile));
        // The checks below dereference the image, so a page that fails to decode has to end the
        // test here.
        ASSERT_TRUE(image) << pngFile;
        EXPECT_EQ(font.child("common").attribute("scaleW").as_int(), image->width);
        EXPECT_EQ(font.child("common").attribute("scaleH").as_int(), image->height);
        // The set drops duplicates, so a character described twice makes the declared count differ
        // from its size.
        std::set<int> ids;
        for (pugi::xml_node ch : font.child("chars").children("char")) {
            ids.insert(ch.attribute("id").as_int());
            // The right and bottom edges are exclusive: on a page 512 wide, a cell at x 500 with
            // width 12 still fits.
            EXPECT_LE(ch.attribute("x").as_int() + ch.attribute("width").as_int(), image->width);
            EXPECT_LE(ch.attribute("y").as_int() + ch.attribute("height").as_int(), image->height);
        }
        EXPECT_EQ(font.child("chars").attribute("count").as_int(), static_cast<int>(ids.size()));
        // This range is 95 characters, from the space to the tilde. The next line samples Cyrillic
        // at the capital А and the small я, and Latin accents with é.
        for (int c = 0x20; c <= 0x7E; ++c) EXPECT_TRUE(ids.count(c)) << name << " lacks " << c;
        for (int c : {0x410, 0x44F, 0xE9}) EXPECT_TRUE(ids.count(c)) << name << " lacks " << c;
        // An 'A' has ink: some pixel of its cell is opaque.
        pugi::xml_node a = font.child("chars").find_child_by_attribute("char", "id", "65");
        // Pixels are four bytes each with alpha last. On a page 256 wide, a cell at x 10, y 20
        // starts at (20 * 256 + 10) * 4 + 3 = 20523. Without an 'A' entry the attributes read as
        // 0, the loops do not run and the count stays at 0, which fails the check below.
        int opaque = 0;
        for (int y = 0; y < a.attribute("height").as_int(); ++y)
            for (int x = 0; x < a.attribute("width").as_int(); ++x)
                opaque += image->pixels[((a.attribute("y").as_int() + y) * image->width + a.attribute("x").as_int() + x) * 4 + 3] > 200;
        EXPECT_GT(opaque, 20) << name;
    }
    // Without this, a list that holds no fonts would pass, because the loop would check nothing.
    EXPECT_GE(fonts, 2);
}

// The boot screen's font is packed as its description beside the boot art, whose
// atlas holds its page as one untrimmed region: the glyphs lie in that region,
// relative to its corner, and have ink there.
TEST(GeneratedFonts, TheBootScreenFontsPageIsARegionOfTheBootArtsAtlas) {
    fs::path boot = fixture::builtContent() / "boot";
    // This is the name the first case of the face name test expects: white fill, black shadow,
    // size 45.
    const std::string face = "Corvella_Bold_clffffff_sh000000_45__0";
    pugi::xml_document fnt;
    ASSERT_TRUE(fnt.load_file((boot / (face + ".fnt")).c_str()));
    pugi::xml_node font = fnt.child("font");
    EXPECT_EQ(std::string(font.child("info").attribute("face").value()), face);
    EXPECT_EQ(font.child("info").attribute("size").as_int(), 45);
    EXPECT_FALSE(fs::exists(boot / (face + ".png"))) << "the page is not packed twice";

    // The executor runs each task at once on the calling thread, and asynchronous parsing is off,
    // because the result is read straight after convert.
    anim::Converter converter([](anim::Converter::Task task) { task(); });
    converter.setParseAsync(false);
    converter.convert(fixture::readFile(boot / "LoadingLayer.zip"), "LoadingLayer.zip");
    ASSERT_EQ(converter.errorMessage(), "");
    // Calling front() on an empty vector is undefined, so the test must stop here if nothing was
    // converted.
    ASSERT_FALSE(converter.bundle().assets.empty());
    const anim::AssetData& art = converter.bundle().assets.front().timelines.front()->asset();
    const anim::AtlasSource* atlas = art.atlasOf("preloader_font");
    ASSERT_NE(atlas, nullptr);
    const anim::AtlasRegion& page = atlas->regions.at("preloader_font");
    // Glyph positions count from the corner of the full page. A frame with an offset or another
    // size would mean that borders were cut off, and the glyphs would no longer lie where the
    // description says. A region without a frame needs no such check.
    if (page.frame) {
        EXPECT_EQ(page.frame->x, 0);
        EXPECT_EQ(page.frame->y, 0);
        EXPECT_EQ(page.frame->width, page.region.width) << "untrimmed";
        EXPECT_EQ(page.frame->height, page.region.height) << "untrimmed";
    }
    EXPECT_EQ(font.child("common").attribute("scaleW").as_int(), page.region.width);
    EXPECT_EQ(font.child("common").attribute("scaleH").as_int(), page.region.height);
    auto image = decodePng(atlas->image);
    ASSERT_TRUE(image);
    // The corner shifts glyph positions from page to atlas coordinates. With the region at (300,
    // 100) in an atlas 1024 wide, a glyph at (8, 4) starts in column 308 of row 104, so its first
    // alpha byte is at (104 * 1024 + 308) * 4 + 3 = 427219.
    const int left = static_cast<int>(page.region.x), top = static_cast<int>(page.region.y);
    int inked = 0, glyphs = 0;
    for (pugi::xml_node ch : font.child("chars").children("char")) {
        const int x = ch.attribute("x").as_int(), y = ch.attribute("y").as_int();
        const int w = ch.attribute("width").as_int(), h = ch.attribute("height").as_int();
        EXPECT_LE(x + w, page.region.width) << ch.attribute("id").value();
        EXPECT_LE(y + h, page.region.height) << ch.attribute("id").value();
        // A cell without area has no pixels to look at. It is still held to the bounds above, but
        // is left out of both counts.
        if (w == 0 || h == 0) continue;
        ++glyphs;
        bool ink = false;
        // Both loops stop at the first pixel with enough alpha, since one is proof of ink.
        for (int dy = 0; dy < h && !ink; ++dy)
            for (int dx = 0; dx < w && !ink; ++dx)
                ink = image->pixels[((top + y + dy) * image->width + left + x + dx) * 4 + 3] > 100;
        inked += ink;
    }
    // This keeps the next check from passing with 0 equal to 0 when no glyphs are described.
    EXPECT_GT(glyphs, 90);
    EXPECT_EQ(inked, glyphs) << "every glyph's cell in the atlas has ink";
}

// The faces the game names apart are drawn from different font files, each
// covering Latin and Cyrillic; each falls back to a DejaVu face.
TEST(FontLibrary, NamedFacesComeFromTheirOwnFonts) {
    // Two typefaces that resolve to the same file would leave fewer than three entries here.
    std::set<std::string> files;
    for (Typeface t : {Typeface::Rounded, Typeface::Display, Typeface::Body}) {
        const std::vector<std::string> candidates = FontLibrary::candidatesOf(t);
        ASSERT_FALSE(candidates.empty());
        EXPECT_NE(candidates.back().find("/dejavu/"), std::string::npos) << candidates.back();
        const std::string file = FontLibrary::fileOf(t);
        // The first candidate is the intended font, so a machine that falls back to a later one
        // fails here instead of testing the wrong face.
        EXPECT_EQ(file, candidates.front()) << "the package of " << candidates.front() << " is not installed (scripts/deps)";
        files.insert(file);
        auto* face = static_cast<FT_Face>(FontLibrary::instance().ftFace(t));
        // FreeType answers index 0 for a character the font has no glyph for.
        for (uint32_t c : {uint32_t('A'), uint32_t('z'), 0x416u /* Ж */, 0x44Fu /* я */, 0xE9u /* é */})
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << file << " lacks " << c;
    }
    EXPECT_EQ(files.size(), 3u);
}
