// The totem card faces as the field and the help dialog show them, and the
// help's totem page, drawn from the generated art.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "ViewFixture.h"
#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/logger/Logger.h"
#include "game_view/help/HelpDialog.h"
#include "game_view/totem/TotemCardFrontFactory.h"
#include "game_view/totem/TotemGameLayer.h"

using namespace game;
using namespace game::totem;
using runtime::Json;

namespace {

// Checks the drawn views against the real art archives and the English string table, both of which
// SetUp loads before each test body. A totem card face is expected to be a movie clip with a
// nested "card" clip whose "label" field holds the count; labelOf reads that path, and the help
// page test looks for the same kind of face inside each row's holder. Expected texts come from
// loc(), so they follow the string file, while scales, page counts and alpha values are fixed
// here. The fog test moves time on with step().
class TotemFaces : public viewtest::ViewTest {
protected:
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        ASSERT_EQ(viewtest::loadArchive("totem_game_"), "");
        ASSERT_EQ(viewtest::loadArchive("help_dialog_"), "");
        // The table is read from the source tree, and the optional is checked before its bytes are
        // copied into the provider. Without it the loc() comparisons below would have no texts to
        // rest on.
        auto table = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
        ASSERT_TRUE(table);
        Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), VLocale::EN);
    }
};

// A missing clip or field gives "<no label>" and not an empty string, because "" is the expected
// label of the Life, Totem and Death faces. Broken art therefore can't pass as a blank count.
std::string labelOf(const display::DisplayObject& face) {
    const auto* clip = dynamic_cast<const anim::MovieClip*>(&face);
    if (!clip || !clip->clip("card") || !art::clip(clip, "card").textField("label")) return "<no label>";
    return art::text(clip, "card.label").text();
}

}  // namespace

TEST_F(TotemFaces, EachKindHasItsFaceAndOnlyCoinsShowTheirCount) {
    struct Case {
        Json card;
        const char* label;
    } cases[] = {
        {{{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}}, "25"},
        {{{"type", "BigCoins"}, {"reward", {{"type", "coins"}, {"count", 500}}}}, "500"},
        {{{"type", "Life"}, {"reward", {{"type", "lives"}, {"count", 1}}}}, ""},
        {{{"type", "Totem"}, {"reward", {{"type", "coins"}, {"count", 900}}}}, ""},
        {{{"type", "Death"}}, ""},
    };
    for (const auto& c : cases) {
        const CardData card(c.card);
        auto face = TotemCardFrontFactory::createFace(card);
        ASSERT_TRUE(dynamic_cast<anim::MovieClip*>(face.get())) << card.type << ": a face clip";
        EXPECT_EQ(labelOf(*face), c.label) << card.type;
        EXPECT_EQ(dynamic_cast<anim::MovieClip*>(face.get())->currentFrame(), 1) << card.type;
    }
    // A kind without a face: an empty picture and a warning, never a crash.
    auto unknown = TotemCardFrontFactory::createFace(CardData("Mystery", std::nullopt));
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(dynamic_cast<anim::MovieClip*>(unknown.get()));
    // Only one entry is asked for, so the warning must be the latest one logged. Keep this right
    // after createFace.
    const auto logs = Logger::instance().lastLogs(1, LogLevel::WARNING);
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("no face for a totem card of kind \"Mystery\""), std::string::npos);
}

TEST_F(TotemFaces, TheHelpsTotemPageComesAfterTheBoostersWithTheTotemFlag) {
    HelpDialog withTotem(false, true);
    ASSERT_EQ(withTotem.pageCount(), 5u);
    HelpDialogPage& page = withTotem.page(4);
    // Called for its effect alone: the result is dropped, and the items are read only afterwards.
    page.content();
    const auto& items = page.items();
    ASSERT_EQ(items.size(), 7u) << "header, rule, four cards, the wheel";
    EXPECT_EQ(items[0]->textField("title")->text(), loc("help_dialog_totem_title"));
    EXPECT_FALSE(loc("help_dialog_totem_title").empty());
    const char* kinds[] = {"Life", "Coins", "Totem", "Death"};
    // Items 2 to 5 are the cards in the order of kinds, so index 2 + i skips the header and the
    // rule and stops before the wheel at 6.
    for (int i = 0; i < 4; ++i) {
        const auto& item = items[std::size_t(2 + i)];
        anim::MovieClip* holder = item->clip("card");
        ASSERT_TRUE(holder) << kinds[i];
        ASSERT_EQ(holder->numChildren(), 1) << kinds[i];
        auto* face = dynamic_cast<anim::MovieClip*>(holder->getChildAt(0).get());
        ASSERT_TRUE(face) << kinds[i] << ": the totem card's face";
        // 0.7 of its own size as the page shows it, inside its holder's scale.
        EXPECT_NEAR(face->scaleX() * holder->scaleX(), 0.7f, 1e-4) << kinds[i];
        EXPECT_GT(item->minHeight, 0) << kinds[i];
        // The string keys don't follow the card kinds throughout: Death is looked up as "end", so
        // i = 3 gives help_dialog_totem_end_card_title.
        EXPECT_EQ(art::text(item, "title").text(), loc(std::string("help_dialog_totem_") +
                                                         (i == 3 ? "end" : i == 0 ? "life" : i == 1 ? "coins" : "totem") +
                                                         "_card_title"));
    }
    EXPECT_EQ(items[6]->textField("desc")->text(), loc("help_dialog_totem_wheel_desc"));
    withTotem.destroy();
    HelpDialog without(false, false);
    EXPECT_EQ(without.pageCount(), 4u);
    without.destroy();
}

TEST_F(TotemFaces, TheFogTakesItsTimeOfDayAndFadesInLate) {
    struct Case {
        const char* dayTime;
        // "dusk" stands for a time of day without a value of its own and is expected to get 0.5,
        // the same as "day".
        double alpha;
    } cases[] = {{"day", 0.5}, {"sunset", 0.4}, {"night", 0.4}, {"dusk", 0.5}};
    for (const auto& c : cases) {
        auto fog = std::make_shared<totem::TotemGameFogView>(c.dayTime);
        EXPECT_DOUBLE_EQ(fog->targetAlpha(), c.alpha) << c.dayTime;
        ASSERT_EQ(fog->numChildren(), 1) << c.dayTime;
        auto* clip = dynamic_cast<anim::MovieClip*>(fog->getChildAt(0).get());
        ASSERT_TRUE(clip);
        fog->show();
        // The steps add up: 3.4 s is just short of the delay, and the next step brings the total
        // to 7.1 s, so the fade has to be over within 3.6 s of its start.
        step(3.4);
        EXPECT_FLOAT_EQ(clip->alpha(), 0) << "the fog waits 3.5 s";
        step(3.7);
        EXPECT_NEAR(clip->alpha(), c.alpha, 1e-3) << c.dayTime;
        fog->destroy();
    }
}
