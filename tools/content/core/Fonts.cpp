/*
 * Finds, loads and caches font faces, and measures and draws text with them. The text functions go
 * through selectFont, so measuring and drawing use the same face, size and unhinted metrics. The
 * drawing functions then work out the baseline start and pass it to paintLayers, which puts down
 * shadow, outline and fill. Faces load on first use and stay with the library object until the
 * program ends.
 */
#include "core/Fonts.h"

#include "core/Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>

#include <filesystem>
#include <stdexcept>

namespace content {

namespace {
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
const std::string kShare = "/usr/share/fonts/";
}

// The two handles live and die together: the cairo face draws from the FreeType face but does not
// own it.
struct FontLibrary::Loaded {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

// The handle is kept as void* so that the header does not need FreeType.
FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType does not start");
    library_ = lib;
}

FontLibrary::~FontLibrary() {
    for (auto& [typeface, loaded] : loaded_) {
        // The cairo face goes before the FreeType face it refers to, and the FreeType library goes
        // last because the faces belong to it.
        cairo_font_face_destroy(loaded->cairo);
        FT_Done_Face(loaded->ft);
        delete loaded;
    }
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// For example, Display lists Jura first and then DejaVu Sans Condensed Bold. The order matters:
// fileOf takes the first that exists.
std::vector<std::string> FontLibrary::candidatesOf(Typeface typeface) {
    const std::string dejavu = kFontDir;
    switch (typeface) {
        case Typeface::Sans: return {dejavu + "DejaVuSans.ttf"};
        case Typeface::SansBold: return {dejavu + "DejaVuSans-Bold.ttf"};
        case Typeface::SansCondensedBold: return {dejavu + "DejaVuSansCondensed-Bold.ttf"};
        case Typeface::SerifBold: return {dejavu + "DejaVuSerif-Bold.ttf"};
        case Typeface::Rounded: return {kShare + "truetype/comfortaa/Comfortaa-Bold.ttf", dejavu + "DejaVuSans-Bold.ttf"};
        case Typeface::Display: return {kShare + "opentype/jura/Jura-Bold.otf", dejavu + "DejaVuSansCondensed-Bold.ttf"};
        case Typeface::Body: return {kShare + "truetype/open-sans/OpenSans-Regular.ttf", dejavu + "DejaVuSans.ttf"};
    }
    return {};
}

std::string FontLibrary::fileOf(Typeface typeface) {
    const std::vector<std::string> files = candidatesOf(typeface);
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    for (const std::string& file : files)
        if (std::filesystem::exists(file, ec)) return file;
    // When no candidate exists the last one is still returned, so the load in face() fails with a
    // file name to report.
    return files.empty() ? std::string() : files.back();
}

// Loads the face on first request and answers the cached one afterwards. The library keeps
// ownership, so callers must not destroy the result.
cairo_font_face_t* FontLibrary::face(Typeface typeface) {
    auto it = loaded_.find(typeface);
    if (it != loaded_.end()) return it->second->cairo;
    auto* loaded = new Loaded;
    std::string file = fileOf(typeface);
    if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &loaded->ft) != 0) {
        // Nothing has entered the map yet, so a failed face leaves no entry and a later call tries
        // again.
        delete loaded;
        throw std::runtime_error("cannot load the font " + file + " (scripts/deps installs the font packages)");
    }
    // Hinting off: the outlines are scaled freely and must look the same at every size.
    loaded->cairo = cairo_ft_font_face_create_for_ft_face(loaded->ft, FT_LOAD_NO_HINTING);
    loaded_[typeface] = loaded;
    return loaded->cairo;
}

void* FontLibrary::ftFace(Typeface typeface) {
    // Makes sure the entry exists, or throws. Without it, operator[] would insert a null pointer
    // and the next line would dereference it.
    face(typeface);
    return loaded_[typeface]->ft;
}

namespace {

// Hinting of metrics is off, so advances are not rounded to whole pixels and text widths scale
// smoothly with the size. The context copies the options, so they can be destroyed at once.
void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, FontLibrary::instance().face(style.typeface));
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Paints from back to front, with (x, y) as the start of the baseline. Every layer rebuilds the
// text path because the previous stroke or fill consumed it. The context should hold no path on
// entry, as it would be painted along with the first layer.
void paintLayers(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    if (style.shadowOffset > 0) {
        cairo_move_to(cr, x + style.shadowOffset, y + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        if (style.strokeWidth > 0) {
            cairo_set_line_width(cr, style.strokeWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, Rgb{style.shadowColor}, style.shadowAlpha);
            cairo_stroke_preserve(cr);
        }
        // Set again because the branch above is skipped when there is no outline.
        setColor(cr, Rgb{style.shadowColor}, style.shadowAlpha);
        cairo_fill(cr);
    }
    if (style.strokeWidth > 0) {
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        // Half of the line lies under the fill, so strokeWidth 2 needs a line of 4 to show 2
        // pixels outside the letters.
        cairo_set_line_width(cr, style.strokeWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, Rgb{style.strokeColor});
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    setColor(cr, Rgb{style.color});
    cairo_fill(cr);
}

}  // namespace

// Needs a context to measure with but draws nothing, so one pixel is enough. The result is the
// advance, which includes trailing spaces but not the outline or shadow.
double textWidth(const std::string& text, const TextStyle& style) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    selectFont(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return extents.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Alignment uses the advance, not the ink: text with advance 100 centred on x = 200 starts at
    // 150.
    if (align == Align::Center) x -= extents.x_advance / 2;
    if (align == Align::Right) x -= extents.x_advance;
    paintLayers(cr, text, x, y, style);
    cairo_restore(cr);
}

void drawTextCentered(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The bearings lead from the origin to the ink box, so subtracting them centres the ink
    // itself. With cy 50, height 20 and y_bearing -18 the baseline is at 58 and the ink spans 40
    // to 60. Outline and shadow are not counted.
    double x = cx - extents.width / 2 - extents.x_bearing;
    double y = cy - extents.height / 2 - extents.y_bearing;
    paintLayers(cr, text, x, y, style);
    cairo_restore(cr);
}

}  // namespace content
