/*
 * Renders a set of characters with FreeType and cairo into separate cells, packs the cells onto
 * one page and describes that page in an XML font file. Metrics come first from a scratch context;
 * each glyph is then drawn with the same face, size and options, so the numbers in the XML match
 * the pixels. From packing onwards, glyphs and rectangles are paired by index, so both lists must
 * keep the same order.
 */
#include "core/BitmapFont.h"

#include "core/Atlas.h"
#include "core/Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <sstream>

namespace content {

namespace {

// The mask leaves 24 bits, so the result is exactly six digits plus the terminator, seven of the
// eight bytes. 0xFF lists as "0000ff".
std::string hex6(uint32_t color) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06x", color & 0xFFFFFF);
    return buf;
}

// `index` is the FreeType glyph index, which cairo also accepts because both use the same face.
// Offsets and advance are whole pixels in the form the XML needs.
struct Glyph {
    uint32_t codepoint;
    unsigned long index;
    CanvasPtr cell;
    int xoffset, yoffset, xadvance;
    bool blank;
};

}  // namespace

// The optionals are tested for presence, not value, so a black shadow (0x000000) still adds
// "_sh000000".
std::string BitmapFontSpec::resourceName() const {
    std::string name = family + "_cl" + hex6(color);
    if (shadow) name += "_sh" + hex6(*shadow);
    if (stroke) name += "_st" + hex6(*stroke);
    return name + "_" + std::to_string(size);
}

std::string BitmapFontSpec::faceName() const { return resourceName() + "__0"; }

// Built on the first call and shared afterwards. The list ascends by code point, which fixes the
// order of the glyphs and of the char lines. 0x401 and 0x451 are added singly because they lie
// outside the range 0x410 to 0x44F.
const std::vector<uint32_t>& fontCharacters() {
    static const std::vector<uint32_t> characters = [] {
        std::vector<uint32_t> list;
        for (uint32_t c = 0x20; c <= 0x7E; ++c) list.push_back(c);
        for (uint32_t c = 0xA0; c <= 0xFF; ++c) list.push_back(c);
        list.push_back(0x401);
        for (uint32_t c = 0x410; c <= 0x44F; ++c) list.push_back(c);
        list.push_back(0x451);
        for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2116u})
            list.push_back(c);
        return list;
    }();
    return characters;
}

BitmapFontFiles buildBitmapFont(const BitmapFontSpec& spec, const std::string& pageFile) {
    FontLibrary& fonts = FontLibrary::instance();
    auto ft = static_cast<FT_Face>(fonts.ftFace(spec.typeface));
    const double size = spec.size;
    // The visible outline width: size 32 gives 2.56, while sizes below 18.75 are held at 1.5.
    const double strokeWidth = spec.stroke ? std::max(1.5, size * 0.08) : 0.0;
    const int shadowOffset = spec.shadow ? std::max(1, static_cast<int>(std::lround(size * 0.06))) : 0;
    // Room for the outline plus one pixel for soft edges. A stroked font of size 32 gets
    // ceil(2.56) + 1 = 4, one without a stroke gets 1.
    const int pad = static_cast<int>(std::ceil(strokeWidth)) + 1;

    // A scratch context for metrics.
    Canvas scratch(4, 4);
    cairo_t* m = scratch.cr();
    cairo_set_font_face(m, fonts.face(spec.typeface));
    cairo_set_font_size(m, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m, options);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(m, &fontExtents);
    const int base = static_cast<int>(std::lround(fontExtents.ascent));
    // Rounded from the sum, not from the rounded parts: ascent 29.7 and descent 7.7 give base 30
    // but line height 37.
    const int lineHeight = static_cast<int>(std::lround(fontExtents.ascent + fontExtents.descent));

    std::vector<Glyph> glyphs;
    for (uint32_t codepoint : fontCharacters()) {
        unsigned long index = FT_Get_Char_Index(ft, codepoint);
        // FreeType answers 0 for a character the font lacks. Skipping it keeps the missing-glyph
        // box off the page, so the font may hold fewer glyphs than the character list.
        if (index == 0) continue;
        cairo_glyph_t g{index, 0, 0};
        cairo_text_extents_t e;
        cairo_glyph_extents(m, &g, 1, &e);
        Glyph glyph{codepoint, index, nullptr, 0, 0, static_cast<int>(std::lround(e.x_advance)), false};
        // A blank glyph keeps its advance and a 1x1 cell, so it still has a rectangle at its own
        // index; the XML later gives its size as 0.
        if (e.width <= 0 || e.height <= 0) {
            glyph.cell = makeCanvas(1, 1);  // blank glyph (space): nothing to draw
            glyph.blank = true;
            glyphs.push_back(glyph);
            continue;
        }
        // The box is relative to the glyph origin on the baseline, with y growing downwards, and
        // is rounded outwards so no ink is cut. With pad 1 and no shadow, x_bearing 2.3 and width
        // 15.2 give left 1 and right 19, a cell 18 wide. The shadow falls down and right, so just
        // those two sides grow for it.
        int left = static_cast<int>(std::floor(e.x_bearing)) - pad;
        int top = static_cast<int>(std::floor(e.y_bearing)) - pad;
        int right = static_cast<int>(std::ceil(e.x_bearing + e.width)) + pad + shadowOffset;
        int bottom = static_cast<int>(std::ceil(e.y_bearing + e.height)) + pad + shadowOffset;
        glyph.cell = makeCanvas(right - left, bottom - top);
        glyph.xoffset = left;
        // Turns a distance from the baseline into one from the top of the line: base 30 and top
        // -25 give 5.
        glyph.yoffset = base + top;
        cairo_t* cr = glyph.cell->cr();
        cairo_set_font_face(cr, fonts.face(spec.typeface));
        cairo_set_font_size(cr, size);
        cairo_set_font_options(cr, options);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Shifts the glyph origin by (-left, -top) so its padded box starts at the cell's corner.
        // Each layer calls this again because a plain stroke or fill consumes the path.
        auto pathAt = [&](double dx, double dy) {
            cairo_glyph_t placed{index, -left + dx, -top + dy};
            cairo_new_path(cr);
            cairo_glyph_path(cr, &placed, 1);
        };
        if (spec.shadow) {
            pathAt(shadowOffset, shadowOffset);
            setColor(cr, Rgb{*spec.shadow}, 0.85);
            // The shadow is widened like the outlined glyph, otherwise the outline would hide much
            // of it. The path is preserved for the fill that follows.
            if (strokeWidth > 0) {
                cairo_set_line_width(cr, strokeWidth * 2);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
        if (spec.stroke) {
            pathAt(0, 0);
            // Cairo centres a line on its path, so half falls inside the glyph. Doubling the width
            // leaves strokeWidth visible outside once the fill, drawn last, covers the inner half.
            cairo_set_line_width(cr, strokeWidth * 2);
            setColor(cr, Rgb{*spec.stroke});
            cairo_stroke(cr);
        }
        pathAt(0, 0);
        setColor(cr, Rgb{spec.color});
        cairo_fill(cr);
        glyphs.push_back(glyph);
    }
    cairo_font_options_destroy(options);

    std::vector<PackRect> rects;
    for (const Glyph& g : glyphs) rects.push_back(PackRect{g.cell->width(), g.cell->height(), 0, 0});
    // Positions are written into `rects` in place, and the code below relies on rects[i] still
    // belonging to glyphs[i].
    PageSize page = packRects(rects, 2);
    CanvasPtr sheet = makeCanvas(page.width, page.height);
    for (std::size_t i = 0; i < glyphs.size(); ++i) sheet->paint(*glyphs[i].cell, rects[i].x, rects[i].y);

    std::ostringstream fnt;
    fnt << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    fnt << "  <info face=\"" << xmlEscape(spec.faceName()) << "\" size=\"" << spec.size << "\" bold=\""
        << (spec.typeface == Typeface::Sans ? 0 : 1)
        << "\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" "
           "spacing=\"2,2\" outline=\"0\"/>\n";
    fnt << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\"" << page.width
        << "\" scaleH=\"" << page.height << "\" pages=\"1\" packed=\"0\"/>\n";
    fnt << "  <pages>\n    <page id=\"0\" file=\"" << xmlEscape(pageFile) << "\"/>\n  </pages>\n";
    fnt << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        bool blank = g.blank;
        fnt << "    <char id=\"" << g.codepoint << "\" x=\"" << rects[i].x << "\" y=\"" << rects[i].y << "\" width=\""
            << (blank ? 0 : rects[i].width) << "\" height=\"" << (blank ? 0 : rects[i].height) << "\" xoffset=\""
            << g.xoffset << "\" yoffset=\"" << g.yoffset << "\" xadvance=\"" << g.xadvance
            << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    fnt << "  </chars>\n";

    // Pairs are gathered apart from `fnt` because their count has to be written before them.
    std::ostringstream kerningLines;
    int kerningCount = 0;
    if (FT_HAS_KERNING(ft)) {
        // Unscaled kerning comes in font units. At size 32 with 2048 units per em, -150 units
        // become -2.34 and are written as -2; pairs that round to 0 are left out.
        const double scale = size / ft->units_per_EM;
        for (const Glyph& a : glyphs) {
            // Kerning is limited to ASCII on both sides, which bounds the nested loop at 95 x 95 =
            // 9025 lookups.
            if (a.codepoint > 0x7E) continue;
            for (const Glyph& b : glyphs) {
                if (b.codepoint > 0x7E) continue;
                FT_Vector delta;
                if (FT_Get_Kerning(ft, a.index, b.index, FT_KERNING_UNSCALED, &delta) != 0) continue;
                long amount = std::lround(delta.x * scale);
                if (amount == 0) continue;
                kerningLines << "    <kerning first=\"" << a.codepoint << "\" second=\"" << b.codepoint
                             << "\" amount=\"" << amount << "\"/>\n";
                ++kerningCount;
            }
        }
    }
    fnt << "  <kernings count=\"" << kerningCount << "\">\n" << kerningLines.str() << "  </kernings>\n</font>\n";

    BitmapFontFiles files;
    files.png = encodePng(*sheet);
    files.page = sheet;
    files.fnt = fnt.str();
    files.glyphs = static_cast<int>(glyphs.size());
    return files;
}

}  // namespace content
