// The comics' speech bubbles drawn on the generated art: in English a bubble's
// text keeps its label's own font; in Russian it is set in the comics font,
// whose letters it has, so the first page of the intro reads in the lettering
// of the pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderFixture.h"
#include "comics/BubbleView.h"
#include "core/localization/Localization.h"
#include "display/TextField.h"
#include "screen/graphics/BitmapFontProvider.h"

namespace {

using dialogtest::Content;
using game::VLocale;
using namespace rendertest;

class ComicsBubbleRender : public RenderFixture {
protected:
    ComicsBubbleRender() : RenderFixture(0xB8C8D8) {}
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_EQ(dialogtest::decodeArchive("comics_"), "");
    }

    struct Drawn {
        display::Bitmap shot;
        std::string font;  // the font the label's text is drawn in
    };
    // The intro's first bubble with its text, alone on a plain layer.
    Drawn draw(const VLocale& locale) {
        Content::instance().useLocale(locale);
        auto layer = std::make_shared<BackdropLayer>(0xB8C8D8);
        auto bubble = std::make_shared<game::BubbleView>(760, 170);
        bubble->setX(60);
        bubble->setY(60);
        layer->addChild(bubble);
        lm->showLayer(layer);
        bubble->expand(0, game::Localization::getText("story_intro_comics_1_1"));
        settle();
        Drawn drawn;
        drawn.shot = shoot("comics-bubble-" + locale.code());
        if (auto* text = bubble->label() ? dynamic_cast<display::TextField*>(bubble->label()->renderer().get()) : nullptr)
            drawn.font = text->format().font;
        return drawn;
    }
    // The bubble's dark letters on its light base.
    int letterPixels(const display::Bitmap& shot) const {
        const auto [x0, y0] = screen(60 + 20, 60 + 20);
        const auto [x1, y1] = screen(60 + 740, 60 + 150);
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dark += lightness(shot.getPixel(x, y)) < 3 * 110;
        return dark;
    }
};

TEST_F(ComicsBubbleRender, RussianBubbleTextsAreSetInTheComicsFontAndEnglishOnesInTheLabelsOwn) {
    const auto& replacer = game::BitmapFontProvider::comicsFontReplacer();
    ASSERT_TRUE(replacer) << "the generated comics font did not register";
    const std::string comicsFont = replacer(game::TextFieldLook())->font;

    const Drawn russian = draw(VLocale::RU);
    EXPECT_EQ(russian.font, comicsFont);
    EXPECT_GT(letterPixels(russian.shot), 1500) << "the Russian text does not show in the bubble";

    const Drawn english = draw(VLocale::EN);
    EXPECT_FALSE(english.font.empty());
    EXPECT_NE(english.font, comicsFont) << "the English text left the label's own font";
    EXPECT_GT(letterPixels(english.shot), 1500) << "the English text does not show in the bubble";
}

}  // namespace
