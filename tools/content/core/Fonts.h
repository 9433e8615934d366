#pragma once

#include <cairo.h>

#include <map>
#include <vector>
#include <string>

namespace content {

// The outline fonts the art is drawn with, loaded once through FreeType from
// Debian's font packages. Each is available as a cairo font face. The DejaVu
// faces are the fallback of every other face whose package is not installed.
//   Rounded  Comfortaa Bold (fonts-comfortaa): buttons, counters and titles
//   Display  Jura Bold (fonts-jura): the comics' lettering
//   Body     Open Sans Regular (fonts-open-sans): running text
enum class Typeface { Sans, SansBold, SansCondensedBold, SerifBold, Rounded, Display, Body };

class FontLibrary {
public:
    static FontLibrary& instance();

    cairo_font_face_t* face(Typeface typeface);
    // The FreeType face behind it (an FT_Face), for glyph lookups and kerning.
    void* ftFace(Typeface typeface);
    // The font file the face is drawn from: the first of its candidates that is installed.
    static std::string fileOf(Typeface typeface);
    // Its font files in order of preference; the last is the DejaVu fallback.
    static std::vector<std::string> candidatesOf(Typeface typeface);

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();
    struct Loaded;
    std::map<Typeface, Loaded*> loaded_;
    void* library_;
};

enum class Align { Left, Center, Right };

struct TextStyle {
    Typeface typeface = Typeface::SansBold;
    double size = 20;
    uint32_t color = 0xFFFFFF;
    double strokeWidth = 0;     // an outline under the fill when above 0
    uint32_t strokeColor = 0x000000;
    double shadowOffset = 0;    // a hard drop shadow down and right when above 0
    uint32_t shadowColor = 0x000000;
    double shadowAlpha = 0.6;
};

// Draws one line of UTF-8 text whose baseline starts at (x, y), aligned on x.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align = Align::Left);
// Width of the text at the style's size.
double textWidth(const std::string& text, const TextStyle& style);
// Draws the text centred on (cx, cy) by its ink box.
void drawTextCentered(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);

}  // namespace content
