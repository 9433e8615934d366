// The comics' speech bubbles drawn on the generated art: in English a bubble's
// text keeps its label's own font; in Russian it is set in the comics font,
// whose letters it has, so the first page of the intro reads in the lettering
// of the pages. In every language each bubble's text stays inside its rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "comics/BubbleView.h"
#include "comics/ComicsData.h"
#include "comics/ComicsDocuments.h"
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

// Every bubble of the shipped comics, with its text, drawn twice on a plain
// layer: empty and with its text. Whatever the text changes is a text pixel,
// and each must lie inside the rim's dark outline with a margin (the outline is
// the 5 points at each edge of the base; its corners are rounded).
class ComicsBubbleFit : public ComicsBubbleRender {
protected:
    struct Bubble {
        std::string name;  // comics/page/bubble
        game::BubbleConfig config;
    };
    static std::vector<Bubble> shippedBubbles() {
        const auto folder = dialogtest::contentDir() / "comics";
        std::vector<Bubble> all;
        auto add = [&](const std::string& comics, const std::optional<runtime::Json>& doc) {
            if (!doc) return;
            auto provider = game::FrameConfigProvider::fromObject(*doc);
            std::optional<std::string> id = provider.getFirstFrameId();
            for (std::size_t page = 0; page < game::FrameConfigProvider::MAX_FRAMES; ++page) {
                const game::FrameConfig* frame = provider.getConfig(id);
                if (!frame) break;
                for (const game::BubbleConfig& b : frame->bubbles)
                    all.push_back({comics + "/" + frame->id.value_or("?") + "/" + b.id, b});
                id = frame->nextFrameId;
            }
        };
        add(game::ComicsDocuments::INTRO, game::ComicsDocuments::read(folder, game::ComicsDocuments::INTRO));
        auto ending = game::ComicsDocuments::islandOneEnding(folder);
        add(game::ComicsDocuments::ISLAND_1_ENDING,
            ending ? std::optional<runtime::Json>(ending->config) : std::nullopt);
        return all;
    }
    // The bubble drawn at the top left, scaled down when wider than the screen.
    display::Bitmap drawBubble(const game::BubbleConfig& b, const std::string& text, float& left, float& scale) {
        auto layer = std::make_shared<BackdropLayer>(0xB8C8D8);
        auto bubble = std::make_shared<game::BubbleView>(b.size.x, b.size.y, b.expandsLeft());
        const float screenWidth = float(host->screenshot().width) / float(dm->contentScale);
        scale = std::min(1.f, (screenWidth - 2 * MARGIN) / float(b.size.x));
        left = MARGIN;
        bubble->setScale(scale);
        bubble->setX(b.expandsLeft() ? left + float(b.size.x) * scale : left);
        bubble->setY(MARGIN);
        layer->addChild(bubble);
        lm->showLayer(layer);
        bubble->expand(0, text);
        settle();
        return host->screenshot();
    }
    static constexpr float MARGIN = 20;
};

TEST_F(ComicsBubbleFit, EveryShippedBubbleKeepsItsTextInsideItsRimInEveryLanguage) {
    const std::vector<Bubble> bubbles = shippedBubbles();
    ASSERT_FALSE(bubbles.empty()) << "the comics are packed with the game";
    // The outline ends 5 points in from the base's edge; the text keeps 7 more.
    constexpr float INSIDE = 12;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        for (const Bubble& b : bubbles) {
            SCOPED_TRACE(locale->code() + " " + b.name);
            const std::string text = game::Localization::getText(b.config.loc);
            ASSERT_FALSE(text.empty());
            float left = 0, scale = 1;
            const display::Bitmap empty = drawBubble(b.config, "", left, scale);
            const display::Bitmap shown = drawBubble(b.config, text, left, scale);
            std::string file = "comics-fit-" + locale->code() + "-" + b.name;
            std::replace(file.begin(), file.end(), '/', '-');
            shoot(file);
            const float w = float(b.config.size.x) * scale, h = float(b.config.size.y) * scale;
            const auto [ix0, iy0] = screen(left + INSIDE * scale, MARGIN + INSIDE * scale);
            const auto [ix1, iy1] = screen(left + w - INSIDE * scale, MARGIN + h - INSIDE * scale);
            int inside = 0, outside = 0;
            std::ostringstream where;
            for (int y = 0; y < std::min(empty.height, shown.height); ++y)
                for (int x = 0; x < std::min(empty.width, shown.width); ++x) {
                    if (empty.getPixel(x, y) == shown.getPixel(x, y)) continue;
                    if (x >= ix0 && x < ix1 && y >= iy0 && y < iy1) {
                        ++inside;
                    } else if (++outside <= 3) {
                        where << " (" << x << "," << y << ")";
                    }
                }
            EXPECT_GT(inside, 200) << "the text does not show in the bubble";
            EXPECT_EQ(outside, 0) << "text pixels on or past the rim at" << where.str() << "; inner box (" << ix0
                                  << "," << iy0 << ")-(" << ix1 << "," << iy1 << ")";
        }
    }
}

}  // namespace
