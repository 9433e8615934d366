/*
 * Installs a font lookup for text fields, then builds a clip text field and reads the format of
 * the renderer it ends up with. The lookup is process-wide, so it has to be installed before the
 * field is built and removed again when the test ends.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "anim/ClipParts.h"
#include "display/TextField.h"
#include "graphics/starling/BitmapFontTexts.h"

namespace {

anim::TextFieldSettings settings() {
    anim::TextFieldSettings s;
    s.width = 120;
    s.height = 30;
    s.text = "Play";
    s.format.font = "Title";
    s.format.size = 20;
    s.format.color = 0xFF0000;
    s.format.align = "center";
    return s;
}

// Removes the lookup in its destructor, so a failed ASSERT, which returns early, can't leak it
// into the next test.
struct Uninstall {
    ~Uninstall() { game::BitmapFontTexts::uninstall(); }
};

}  // namespace

TEST(BitmapFontTexts, FieldsTakeTheClosestFontAndKeepTheirPlacement) {
    Uninstall guard;
    game::TextFieldLook asked;
    game::BitmapFontTexts::install([&](const game::TextFieldLook& look) -> std::optional<display::TextFormat> {
        asked = look;
        display::TextFormat f;
        f.font = "title_font";
        f.size = 20;
        f.color = 0xFF0000;
        return f;
    });
    anim::ClipTextField field(settings(), 1, 1);
    field.setVerticalAlign("middle");
    EXPECT_EQ(asked.font, "Title");
    EXPECT_EQ(asked.size, 20);
    EXPECT_EQ(asked.color, 0xFF0000u);
    EXPECT_EQ(asked.align, display::HAlign::Center);
    auto* tf = dynamic_cast<display::TextField*>(field.renderer().get());
    ASSERT_NE(tf, nullptr);
    // The lookup returned no alignment, so the centring seen here comes from the field itself
    // while the font name comes from the lookup.
    EXPECT_EQ(tf->format().font, "title_font");
    EXPECT_EQ(tf->format().horizontalAlign, display::HAlign::Center);
    EXPECT_EQ(tf->format().verticalAlign, display::VAlign::Center);
    EXPECT_EQ(tf->text(), "Play");
}

TEST(BitmapFontTexts, WithoutAMatchingFontTheArtsFontIsKept) {
    Uninstall guard;
    game::BitmapFontProvider fonts;  // nothing registered
    game::BitmapFontTexts::install(fonts);
    anim::ClipTextField field(settings(), 1, 1);
    auto* tf = dynamic_cast<display::TextField*>(field.renderer().get());
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(tf->format().font, "Title");
}
