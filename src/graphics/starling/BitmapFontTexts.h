#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "anim/ClipParts.h"
#include "screen/graphics/BitmapFontProvider.h"

namespace game {

// Text fields of animation clips drawn with the application's bitmap fonts:
// each field asks the font provider for the font closest to its artist's
// font, size, colour and glows; a field no registered font matches draws with
// the font its art names.
class BitmapFontTexts {
public:
    using FormatFactory = BitmapFontProvider::FormatFactory;

    // Makes every text field built from now on draw through `factory`
    // (the provider's `getBitmapFontTextFormat`; keep the provider alive while installed).
    static void install(const BitmapFontProvider& fonts);
    static void install(FormatFactory factory);
    // Back to the player's own drawing.
    static void uninstall();

    // How a field looks to the font provider.
    static TextFieldLook lookOf(anim::ClipTextField& field);
    // The drawing child of a field under `factory`.
    static std::shared_ptr<display::DisplayObject> render(anim::ClipTextField& field, const FormatFactory& factory);
};

}  // namespace game
