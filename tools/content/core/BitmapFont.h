#pragma once

#include "core/Canvas.h"
#include "core/Fonts.h"
#include "core/Png.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

// One look of a bitmap font: family, size, fill colour and optional shadow and
// stroke colours. The face name records the look the way the font provider reads
// it: family, "_cl" colour, "_sh" shadow, "_st" stroke (hex RGB), the size, then
// the page "__0", for example "Corvella_Bold_clffffff_sh000000_45__0".
struct BitmapFontSpec {
    std::string family;
    Typeface typeface = Typeface::SansBold;
    int size = 32;
    uint32_t color = 0xFFFFFF;
    std::optional<uint32_t> shadow;
    std::optional<uint32_t> stroke;

    std::string resourceName() const;       // the face name without its page
    std::string faceName() const;           // resourceName() + "__0"
};

struct BitmapFontFiles {
    Bytes png;
    CanvasPtr page;  // the picture `png` encodes, for a font whose page goes into an atlas
    std::string fnt;
    int glyphs = 0;
};

// The characters every font carries: printable ASCII, Latin-1 and Cyrillic, which
// cover the game's languages.
const std::vector<uint32_t>& fontCharacters();

// Renders the glyphs of the font onto one page and writes its XML description,
// whose page file is `pageFile`.
BitmapFontFiles buildBitmapFont(const BitmapFontSpec& spec, const std::string& pageFile);

}  // namespace content
