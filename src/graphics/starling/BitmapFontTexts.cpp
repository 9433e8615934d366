/*
 * Replaces the animation player's global text renderer factory with one that builds the player's
 * bitmap text and then restyles it with a format chosen from the field's look. The player's
 * factory is kept aside so that uninstalling can restore it.
 */
#include "graphics/starling/BitmapFontTexts.h"

#include "anim/FrameFilters.h"
#include "display/TextField.h"

namespace game {

namespace {
std::function<std::shared_ptr<display::DisplayObject>(anim::ClipTextField&)>& playerDefault() {
    // Initialised on the first call only, so that call must come before the factory is replaced;
    // repeated installs keep the same saved factory.
    static auto original = anim::ClipTextField::rendererFactory;
    return original;
}
}  // namespace

TextFieldLook BitmapFontTexts::lookOf(anim::ClipTextField& field) {
    const anim::TextFormatSettings& f = field.getTextFormat();
    TextFieldLook look;
    look.font = f.font;
    look.size = f.size;
    // Drops the top eight bits: 0xFF336699 becomes 0x336699.
    look.color = f.color & 0xFFFFFF;
    // Any other alignment, "justify" included, counts as left.
    look.align = f.align == "center" ? display::HAlign::Center : f.align == "right" ? display::HAlign::Right : display::HAlign::Left;
    if (const auto& filters = field.filtersData())
        for (const anim::FilterEntry& e : *filters) look.filters.push_back({e.color, e.strength});
    return look;
}

std::shared_ptr<display::DisplayObject> BitmapFontTexts::render(anim::ClipTextField& field, const FormatFactory& factory) {
    auto tf = anim::makeBitmapText(field);
    if (!factory) return tf;
    // No answer from the factory leaves the text as the player built it.
    if (std::optional<display::TextFormat> chosen = factory(lookOf(field))) {
        display::TextFormat format = *chosen;
        // Placement stays the field's own: its alignments and leading.
        format.horizontalAlign = tf->format().horizontalAlign;
        format.verticalAlign = tf->format().verticalAlign;
        format.leading = tf->format().leading;
        tf->setFormat(format);
    }
    return tf;
}

void BitmapFontTexts::install(const BitmapFontProvider& fonts) {
    install([&fonts](const TextFieldLook& look) { return fonts.getBitmapFontTextFormat(look); });
}

void BitmapFontTexts::install(FormatFactory factory) {
    playerDefault();  // keep the player's own drawing before replacing it
    anim::ClipTextField::rendererFactory = [factory = std::move(factory)](anim::ClipTextField& field) {
        return render(field, factory);
    };
}

// Without an earlier install this saves the current factory and assigns it back, changing nothing.
void BitmapFontTexts::uninstall() { anim::ClipTextField::rendererFactory = playerDefault(); }

}  // namespace game
