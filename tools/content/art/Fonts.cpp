#include "art/Art.h"
#include "core/BitmapFont.h"

#include <vector>

namespace content::art {

namespace {

// The looks the game's texts are set in. White fonts are tinted to the text
// field's colour by the font provider, so one white font serves every colour of
// its size class; the sizes are a ladder the provider picks the next larger from.
std::vector<BitmapFontSpec> fontSpecs() {
    const uint32_t white = 0xFFFFFF, black = 0x000000;
    return {
        {"Corvella_Bold", Typeface::Rounded, 45, white, black, std::nullopt},
        {"Corvella_Bold", Typeface::Rounded, 24, white, black, std::nullopt},
        {"Corvella_Bold", Typeface::Rounded, 32, white, black, std::nullopt},
        {"Corvella_Bold", Typeface::Rounded, 64, white, black, std::nullopt},
        {"Corvella_Bold", Typeface::Rounded, 36, white, std::nullopt, std::nullopt},
        {"Corvella_Bold", Typeface::Rounded, 52, white, std::nullopt, 0x6B3A12},
        {"Corvella_Regular", Typeface::Body, 26, white, std::nullopt, std::nullopt},
        {"ComicSans", Typeface::Display, 46, black, std::nullopt, std::nullopt},
    };
}

}  // namespace

// The font the boot screen shows before any resource is loaded; it is packed
// with the boot art (see makeBoot).
const BitmapFontSpec& preloaderFont() {
    static const BitmapFontSpec spec{"Corvella_Bold", Typeface::Rounded, 45, 0xFFFFFF, 0x000000, std::nullopt};
    return spec;
}

void makeFonts(Output& out) {
    for (const BitmapFontSpec& spec : fontSpecs()) {
        std::string face = spec.faceName();
        BitmapFontFiles files = buildBitmapFont(spec, face + ".png");
        std::string fnt = out.addFile(face, "fnt", files.fnt);
        std::string png = out.addFile(face, "png", files.png);
        out.addResource(spec.resourceName(), {fnt, png}, true);
    }
}

}  // namespace content::art
