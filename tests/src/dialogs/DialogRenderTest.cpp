// The dialogs drawn headless at 1280 x 720 in English and Russian through the
// layer manager, written to the build's screenshots folder for a look; a few
// sampled pixels check the title, a button and the backdrop.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "DialogFixtures.h"
#include "RenderFixture.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/bonus_coins/DailyBonusCoinsDialog.h"
#include "dialogs/free_pack/PickAPrizeDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "dialogs/start_level/StartLevelDialogController.h"
#include "dialogs/cheat/CheatDialog.h"
#include "dialogs/background_loading/BGLoadingDialogController.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/resources/BackgroundLoader.h"
#include "dialogs/rateus/RateUsDialog.h"
#include "dialogs/settings/SelectLanguageDialog.h"
#include "dialogs/settings/SettingsDialog.h"
#include "player/Player.h"
#include "display/Bitmap.h"
#include "display/BitmapFont.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "dialogs/market/MarketDialog.h"
#include "dialogs/market/MoreLivesDialog.h"
#include "dialogs/sale/SaleDialogs.h"
#include "player/LivesController.h"
#include "runtime/Timers.h"

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "vector/VectorLayer.h"

using namespace game;
using namespace dialogtest;

namespace {

using rendertest::blue;
using rendertest::green;
using rendertest::lightness;
using rendertest::red;

class DialogRenderTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) return;
        vectorLayer = vector::VectorLayer::attach(*host);
        // The classic tree takes the same scale as the GPU tree, as the game's display manager does.
        auto classic = dm->classicDialogs->root()->sharedSelf();
        const float scale = static_cast<float>(dm->contentScale);
        classic->setScaleX(scale);
        classic->setScaleY(scale);
        vectorLayer->vectorStage()->addChild(classic);
        showBackdrop();
    }
    void TearDown() override {
        lm.reset();
        if (vectorLayer) vectorLayer->detach();
        RenderFixture::TearDown();
    }

    std::shared_ptr<vector::VectorLayer> vectorLayer;
};

}  // namespace

TEST_F(DialogRenderTest, AlertInEnglishAndRussian) {
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        auto alert = std::make_shared<ReloadDialog>(loc("connection_error_desc"));
        lm->showDialog(alert);
        settle();
        ASSERT_TRUE(alert->shown);
        const display::Bitmap shot = shoot("alert-" + locale->code());
        const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
        // The backdrop darkens the layer beside the panel.
        auto [bx, by] = screen(20, 20);
        EXPECT_LT(lightness(shot.getPixel(bx, by)), 3 * 150) << locale->code();
        // The title's light letters on the brown rim, near the top of the panel.
        bool titleInk = false;
        for (int dx = -60; dx <= 60 && !titleInk; dx += 2) {
            auto [tx, ty] = screen(middle + dx, 335 - (620 / 2 - 76) * 670.0f / 1080);
            const uint32_t p = shot.getPixel(tx, ty);
            titleInk = red(p) > 220 && green(p) > 200;
        }
        EXPECT_TRUE(titleInk) << locale->code();
        // The green continue button below the message.
        auto [gx, gy] = screen(middle - 120, 335 + (620 / 2 - 110) * 670.0f / 1080);
        const uint32_t button = shot.getPixel(gx, gy);
        EXPECT_GT(green(button), red(button) + 30) << locale->code();
        lm->hideDialog(*alert, false);
    }
}

TEST_F(DialogRenderTest, StartLevelDialogInEnglishAndRussian) {
    Player player;
    player.updateProfile({{"boosters", {"MagicEye", "MagicEye", "FlipOver"}}});
    StartLevelDialogController controller(player);
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        runtime::Json level = {{"id", 5}, {"price", 100}, {"boosters", {"MagicEye", "FlipOver", "StreakDoubler"}}, {"is_hard", true}};
        auto preview = std::make_shared<LevelPreviewData>(level, 2, false, true);
        controller.setLevel(preview, LevelStars::createFromValues(true, true, false), preview->levelId());
        auto dialog = controller.getDialog();
        lm->showDialog(dialog);
        settle();
        controller.onBoosterActivate("MagicEye");
        settle();
        ASSERT_TRUE(dialog->shown);
        const display::Bitmap shot = shoot("start-level-" + locale->code());
        const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
        const float k = 670.0f / 1080;
        // The backdrop darkens the layer at the sides.
        auto [bx, by] = screen(15, 600);
        EXPECT_LT(lightness(shot.getPixel(bx, by)), 3 * 110) << locale->code();
        // The red head of a hard level, and white digits of the level's number in it.
        auto [hx, hy] = screen(middle - 150, 335 + (-410 + 15 + 50) * k);
        const uint32_t head = shot.getPixel(hx, hy);
        EXPECT_GT(red(head), green(head) + 60) << locale->code();
        bool digits = false;
        for (int dx = -30; dx <= 30 && !digits; ++dx) {
            auto [tx, ty] = screen(middle + dx, 335 + (-410 + 15 + 5) * k);
            digits = lightness(shot.getPixel(tx, ty)) > 3 * 235;
        }
        EXPECT_TRUE(digits) << locale->code();
        // The green Play button at the bottom.
        auto [px, py] = screen(middle - 100, 335 + (410 - 95 + 20) * k);
        const uint32_t play = shot.getPixel(px, py);
        EXPECT_GT(green(play), red(play) + 30) << locale->code();
        lm->hideDialog(*dialog, false);
    }
}

TEST_F(DialogRenderTest, ALongNameInTheFriendsTopStaysOnOneLineInsideItsPlate) {
    // The game names its boot screen's bold face "Corvella_Bold" as it starts.
    auto bold = display::BitmapFont::get("Corvella_Bold_clffffff_sh000000_45__0");
    ASSERT_TRUE(bold) << "the generated bold face";
    const bool named = display::BitmapFont::get("Corvella_Bold") != nullptr;
    if (!named) display::BitmapFont::registerFont("Corvella_Bold", bold);
    Player player;
    StartLevelDialogController controller(player);
    runtime::Json level = {{"id", 5}, {"price", 100}, {"boosters", runtime::Json::array()}};
    auto preview = std::make_shared<LevelPreviewData>(level, 1, false, true);
    controller.setLevel(preview, LevelStars::createFromValues(false, false, false), preview->levelId());
    auto dialog = controller.getDialog();
    lm->showDialog(dialog);
    settle();
    dialog->showFriendsTop({{"Vemorobot12 Longname", "vr12", 1500, false, 1, ""},
                            {"Vemorobot3", "vr3", 1200, false, 2, ""},
                            {"Ann", "ann", 900, false, 9, ""},
                            {"Me", "me", 420, true, 12, ""}});
    settle();
    shoot("start-level-long-names");
    const auto& fields = dialog->friendsTopFields();
    const auto& ranks = dialog->friendsTopRankFields();
    ASSERT_EQ(fields.size(), 4u);
    ASSERT_EQ(ranks.size(), 4u);
    // The letters as drawn on the screen: each place stands clear of every name and score.
    auto letters = [&](const display::TextField& field) {
        return field.getTransformationMatrix(dm->stage().get()).transformRect(field.textBounds());
    };
    for (const auto& rank : ranks) {
        const display::Rectangle place = letters(*rank);
        ASSERT_GT(place.width, 0.f) << rank->text();
        for (const auto& [name, score] : fields)
            for (const display::TextField* other : {name.get(), score.get()}) {
                const display::Rectangle common = place.intersection(letters(*other));
                EXPECT_TRUE(common.width <= 0 || common.height <= 0)
                    << "the place " << rank->text() << " runs into \"" << other->text() << "\"";
            }
    }
    for (const auto& [name, score] : fields) {
        const display::Rectangle bounds = name->textBounds();
        ASSERT_GT(bounds.width, 0.f) << name->text() << " is set in a font";
        EXPECT_LE(bounds.right(), name->boxWidth() + 0.5f) << name->text();
        EXPECT_LE(bounds.bottom(), name->boxHeight() + 0.5f) << name->text() << " runs into its score";
    }
    EXPECT_LT(fields[0].first->usedSize(), fields[3].first->usedSize())
        << "only the long name is set smaller";
    lm->hideDialog(*dialog, false);
    if (!named) display::BitmapFont::unregisterFont("Corvella_Bold");
}

TEST_F(DialogRenderTest, NoTurnsDialogInRussian) {
    Content::instance().useLocale(VLocale::RU);
    runtime::SeededRandom seeded(5);
    auto dialog = std::make_shared<NoTurnsDialog>(nullptr, nullptr);
    lm->showDialog(dialog);
    dialog->setContent(4, 900,
                       std::vector<GameBonusPtr>{std::make_shared<GameBonus>("add_cards", 5, runtime::Json::object(), seeded),
                                                 std::make_shared<GameBonus>("golden_card", 1, runtime::Json::object(), seeded)});
    settle();
    ASSERT_TRUE(dialog->shown);
    const display::Bitmap shot = shoot("no-turns-ru");
    const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
    const float k = 670.0f / 1080;
    auto [px, py] = screen(middle - 160, 335 + 250 * k);
    const uint32_t button = shot.getPixel(px, py);
    EXPECT_GT(green(button), red(button) + 30);
    auto [bx, by] = screen(15, 600);
    EXPECT_LT(lightness(shot.getPixel(bx, by)), 3 * 110);
    lm->hideDialog(*dialog, false);
}

TEST_F(DialogRenderTest, DailyBonusAndPickAPrizeDialogsInEnglishAndRussian) {
    const float k = 670.0f / 1080;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
        auto daily = std::make_shared<DailyBonusCoinsDialog>(300, [] {});
        lm->showDialog(daily);
        settle();
        ASSERT_TRUE(daily->shown);
        const display::Bitmap shot = shoot("daily-bonus-" + locale->code());
        // The title's light letters on the ribbon.
        bool titleInk = false;
        for (int dx = -80; dx <= 80 && !titleInk; dx += 2) {
            auto [tx, ty] = screen(middle + dx, 335 + (-350 + 38) * k);
            const uint32_t p = shot.getPixel(tx, ty);
            titleInk = red(p) > 220 && green(p) > 200;
        }
        EXPECT_TRUE(titleInk) << locale->code();
        // The green claim button below the row of the amount.
        auto [gx, gy] = screen(middle + 100 * k, 335 + (170 + 25) * k);
        const uint32_t claim = shot.getPixel(gx, gy);
        EXPECT_GT(green(claim), red(claim) + 30) << locale->code();
        // The amount's row: dark letters somewhere on the light panel.
        int ink = 0;
        for (int dx = -280; dx <= 280; dx += 3) {
            auto [rx, ry] = screen(middle + dx * k, 335 - 30 * k);
            ink += lightness(shot.getPixel(rx, ry)) < 3 * 120;
        }
        EXPECT_GT(ink, 5) << locale->code();
        lm->hideDialog(*daily, false);

        auto prize = std::make_shared<PickAPrizeDialog>(nullptr, true);
        prize->reward = {100, "medium", 1};
        prize->missedRewards = {{50, "small", 1}, {200, "large", 1}};
        lm->showDialog(prize);
        settle();
        settle();
        ASSERT_TRUE(prize->shown);
        const display::Bitmap cards = shoot("pick-a-prize-" + locale->code());
        // The three blue card backs (most samples blue; the lattice's lines are light).
        for (float x : {-290.0f, 0.0f, 290.0f}) {
            int blueSamples = 0;
            for (int dy = -100; dy <= 100; dy += 20) {
                auto [cx, cy] = screen(middle + x * k, 335 + (20 + dy) * k);
                const uint32_t back = cards.getPixel(cx, cy);
                blueSamples += blue(back) > red(back) + 60;
            }
            EXPECT_GT(blueSamples, 6) << locale->code() << " card at " << x;
        }
        // The watch-again button lies inside the 700-high panel, its caption inside the button.
        anim::MovieClip* again = art::clip(prize->mainMovieClip(), "view").clip("watch_again");
        ASSERT_NE(again, nullptr);
        EXPECT_LE(again->y() + 50, 350) << locale->code() << ": the watch-again button straddles the panel's edge";
        auto* content = again->clip("btn") ? art::clip(again, "btn").clip("content") : nullptr;
        anim::ClipTextField* caption = content ? content->textField("label") : nullptr;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), locale == &VLocale::EN ? "Watch again" : "Смотреть ещё");
        EXPECT_LE(caption->textWidth(), caption->fieldWidth()) << locale->code() << ": the caption is wider than its button";
        lm->hideDialog(*prize, false);
    }
}

// In a portrait game area, far taller than wide, the pick-a-prize dialog is set
// no wider than the area: its three cards and its texts stay inside the window.
TEST_F(DialogRenderTest, ThePickAPrizeDialogFitsAPortraitWindowsWidth) {
    for (const auto& [width, height] : {std::pair{1080.0, 1920.0}, std::pair{1080.0, 1440.0}, std::pair{1920.0, 1080.0}}) {
        SCOPED_TRACE(std::to_string(int(width)) + " x " + std::to_string(int(height)));
        auto prize = std::make_shared<PickAPrizeDialog>(nullptr, true);
        prize->reward = {100, "medium", 1};
        prize->missedRewards = {{50, "small", 1}, {200, "large", 1}};
        prize->show(display::Rectangle(0, 0, float(width), float(height)), width, height);
        // As it rests once its opening has played, with its close button shown.
        prize->mainMovieClip()->gotoAndStop("shown");
        const display::Rectangle drawn = prize->mainMovieClip()->getBounds(prize.get());
        EXPECT_GE(drawn.x, -1.f);
        EXPECT_LE(drawn.x + drawn.width, float(width) + 1) << "the dialog runs past the window's right side";
        anim::MovieClip* close = prize->mainMovieClip()->clip("view") ? art::clip(prize->mainMovieClip(), "view").clip("btn_close") : nullptr;
        ASSERT_NE(close, nullptr);
        close->setVisible(true);
        const display::Rectangle closeBounds = close->getBounds(prize.get());
        EXPECT_LE(closeBounds.x + closeBounds.width / 2, float(width)) << "the close button's middle lies outside the window";
        // A landscape area keeps the dialog as tall as before: its scale follows the height.
        if (width > height) {
            EXPECT_NEAR(prize->mainMovieClip()->scaleX(), height / 1080, 1e-3);
        }
        prize->destroy();
    }
}

// The settings with both toggles on, in both languages: the title's light
// letters on the ribbon, the green slot of the music toggle, the backdrop.
TEST_F(DialogRenderTest, SettingsDialogInEnglishAndRussian) {
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        auto dialog = std::make_shared<SettingsDialog>();
        lm->showDialog(dialog);
        settle();
        ASSERT_TRUE(dialog->shown);
        const display::Bitmap shot = shoot("settings-" + locale->code());
        const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
        const float k = 670.0f / 1080;
        auto [bx, by] = screen(15, 600);
        EXPECT_LT(lightness(shot.getPixel(bx, by)), 3 * 110) << locale->code();
        bool titleInk = false;
        for (int dx = -80; dx <= 80 && !titleInk; dx += 2) {
            auto [tx, ty] = screen(middle + dx, 335 + (-440 + 40) * k);
            const uint32_t p = shot.getPixel(tx, ty);
            titleInk = red(p) > 220 && green(p) > 200;
        }
        EXPECT_TRUE(titleInk) << locale->code();
        // The music toggle's slot, left of its thumb, glows green: the music is on.
        auto [mx, my] = screen(middle + (-150 + 12) * k, 335 + (-300 + 30) * k);
        const uint32_t slot = shot.getPixel(mx, my);
        EXPECT_GT(green(slot), red(slot) + 30) << locale->code();
        // The help button's green plate.
        auto [hx, hy] = screen(middle + (-170 - 120) * k, 335 + (-440 + 440) * k);
        const uint32_t help = shot.getPixel(hx, hy);
        EXPECT_GT(green(help), red(help) + 30) << locale->code();
        lm->hideDialog(*dialog, false);
    }
}

// The language choice, the cheats and the rate-us prompt, each drawn for a look;
// a button's plate and the backdrop are sampled.
TEST_F(DialogRenderTest, LanguageCheatAndRateUsDialogs) {
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
        const float k = 670.0f / 1080;
        {
            auto dialog = std::make_shared<SelectLanguageDialog>();
            lm->showDialog(dialog);
            settle();
            const display::Bitmap shot = shoot("language-" + locale->code());
            // The blue plate of the first language, right of its flag.
            auto [px, py] = screen(middle + 60 * k, 335 + (40 - 90 + 30) * k);
            const uint32_t plate = shot.getPixel(px, py);
            EXPECT_GT(blue(plate), red(plate) + 40) << locale->code();
            lm->hideDialog(*dialog, false);
        }
        {
            auto dialog = std::make_shared<RateUsDialog>(nullptr, nullptr);
            lm->showDialog(dialog);
            settle();
            const display::Bitmap shot = shoot("rate-us-" + locale->code());
            // The green "rate" button on the right, the red "no" on the left.
            auto [gx, gy] = screen(middle + (180 - 110) * k, 335 + (40 + 200 + 20) * k);
            auto [rx, ry] = screen(middle + (-180 - 110) * k, 335 + (40 + 200 + 20) * k);
            EXPECT_GT(green(shot.getPixel(gx, gy)), red(shot.getPixel(gx, gy)) + 30) << locale->code();
            EXPECT_GT(red(shot.getPixel(rx, ry)), green(shot.getPixel(rx, ry)) + 60) << locale->code();
            lm->hideDialog(*dialog, false);
        }
    }
    Content::instance().useLocale(VLocale::EN);
    auto cheat = std::make_shared<CheatDialog>(nullptr, [] { return std::optional<LevelId>(LevelId(2, 7)); });
    lm->showDialog(cheat);
    settle();
    const display::Bitmap shot = shoot("cheat");
    const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
    const float k = 670.0f / 1080;
    auto [cx, cy] = screen(middle + (-170 - 120) * k, 335 + (-200 + 30) * k);
    const uint32_t plate = shot.getPixel(cx, cy);
    EXPECT_GT(blue(plate), red(plate) + 40);
    lm->hideDialog(*cheat, false);
}

namespace {
// A download half done, as the dialog sees it.
class HalfDownload : public IBGLoadingController {
public:
    void init() override {}
    void startLoading(bool) override {}
    void stopLoading(bool) override {}
    double progress() const override { return 0.5; }
    const std::string& status() const override { return status_; }
    const std::optional<LoadingError>& error() const override { return error_; }
    bool needToUpdateAlreadyLoaded() const override { return false; }
    std::vector<std::string> getResourcesToLoad() override { return {}; }
    void destroy() override {}

private:
    std::string status_ = BGLoadingStatus::LOADING;
    std::optional<LoadingError> error_;
};
}  // namespace

// The background download half done, in both languages: the bar's green
// fill left of its middle and the dark track right of it.
TEST_F(DialogRenderTest, BackgroundDownloadInEnglishAndRussian) {
    HalfDownload download;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        BGLoadingDialogController controller(download, lm.get());
        auto dialog = controller.dialog();
        lm->showDialog(dialog);
        settle();
        ASSERT_TRUE(dialog->shown);
        const display::Bitmap shot = shoot("download-" + locale->code());
        const float middle = static_cast<float>(lm->getAllAreaForGame().width / 2);
        const float k = 670.0f / 1080;
        auto [fx, fy] = screen(middle - 150 * k, 335 + (40 + 20) * k);
        auto [tx, ty] = screen(middle + 150 * k, 335 + (40 + 20) * k);
        const uint32_t fill = shot.getPixel(fx, fy), track = shot.getPixel(tx, ty);
        EXPECT_GT(green(fill), red(fill) + 30) << locale->code();
        EXPECT_LT(lightness(track), 3 * 120) << locale->code();
        lm->hideDialog(*dialog, false);
    }
}

namespace {

// How many pixels within an object's bounds on the screenshot are mostly green.
int greenPixels(const display::Bitmap& shot, display::DisplayObject* object, const display::Stage& stage, double scale) {
    if (!object) return 0;
    const display::Rectangle b = object->getBounds(&stage);
    int found = 0;
    for (int y = int(b.y * scale); y < int((b.y + b.height) * scale); y += 2)
        for (int x = int(b.x * scale); x < int((b.x + b.width) * scale); x += 2) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const uint32_t p = shot.getPixel(x, y);
            found += green(p) > red(p) + 40 && green(p) > blue(p) + 40;
        }
    return found;
}

// Whether a text field's text fits its field (the long Russian texts too).
void expectFits(const anim::MovieClip* parent, const std::string& path, const std::string& where) {
    anim::ClipTextField* field = parent ? dynamic_cast<anim::ClipTextField*>(parent->partByPath(path)) : nullptr;
    ASSERT_NE(field, nullptr) << where << " " << path;
    EXPECT_FALSE(field->text().empty()) << where << " " << path;
    if (field->settings().multiline) EXPECT_LE(field->textHeight(), field->fieldHeight() + 2) << where << " " << path;
    else EXPECT_LE(field->textWidth(), field->fieldWidth() + 2) << where << " " << path << ": " << field->text();
}

Product shopPack(const std::string& id, uint32_t coins, double price, runtime::Json extra = runtime::Json::object()) {
    runtime::Json record{{"id", id}, {"code", id}, {"price", {{"value", price}, {"currency", "USD"}}},
                         {"pack", {{"coins", coins}}}};
    for (auto& [k, v] : extra.items()) record[k] = v;
    std::string error;
    return *Product::fromRecord(record, error);
}

}  // namespace

// The shop, the starter-pack sale and the more-lives prompt in both languages:
// the packs' green price plates, the sale's pay button, the refill button, and
// every text within its field.
TEST_F(DialogRenderTest, ShopSaleAndMoreLivesDialogsInEnglishAndRussian) {
    const double scale = dm->contentScale;
    const display::Stage& stage = *host->sharedStage();
    Constants::init({{"max_lives_count", 5}});
    PricesStorage::init({{"refill_lives", {200, 400, 600, 800, 900}}});
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        const std::string code = locale->code();

        auto shop = std::make_shared<MarketDialog>([](const std::string&) {});
        shop->showProducts({shopPack("c1", 1000, 0.99), shopPack("c2", 5100, 4.99, {{"percent", 10}, {"hit", true}}),
                            shopPack("c3", 11000, 9.99, {{"old_count", 9000}}), shopPack("c4", 22600, 19.99),
                            shopPack("c5", 49000, 39.99, {{"profitable", true}}), shopPack("c6", 135000, 99.99)});
        lm->showDialog(shop);
        settle();
        ASSERT_TRUE(shop->shown);
        const display::Bitmap shopShot = shoot("shop-" + code);
        for (const auto& slot : shop->slots()) {
            EXPECT_GT(greenPixels(shopShot, slot->clip(), stage, scale), 200) << code << " slot " << slot->index();
            expectFits(slot->clip(), "price", code);
            expectFits(slot->clip(), "count", code);
        }
        expectFits(shop->slots()[1]->clip(), "popular.tf__market_dialog_popular", code);
        expectFits(shop->slots()[4]->clip(), "best_value.tf__market_dialog_best_value", code);
        expectFits(shop->mainMovieClip()->clip("field"), "title", code);
        lm->hideDialog(*shop, false);

        auto sale = std::make_shared<StarterPackSaleDialog>([] {}, [] {});
        sale->setProduct(shopPack("sp", 11000, 4.99,
                                  {{"old_price", {{"value", 19.99}, {"currency", "USD"}}}, {"discount_percent", 75},
                                   {"pack", {{"coins", 11000}, {"boosters", {{"MagicEye", 2}, {"FlipOver", 1}}}}}}));
        lm->showDialog(sale);
        settle();
        ASSERT_TRUE(sale->shown);
        const display::Bitmap saleShot = shoot("starter-pack-" + code);
        EXPECT_GT(greenPixels(saleShot, sale->confirmButton()->target().get(), stage, scale), 100) << code;
        for (const char* path : {"title_tf", "message_tf", "old_tf", "discount_tf", "content.coins.tf",
                                 "btn_confirm.content.label"})
            expectFits(sale->mainMovieClip().get(), path, code);
        lm->hideDialog(*sale, false);

        runtime::Timers timers(clock);
        LivesController lives([] {}, clock, &timers);
        lives.update({{"count", 1}, {"nextTime", 754000}});
        auto more = std::make_shared<MoreLivesDialog>(lives, [] {}, [] {}, false, &timers);
        lm->showDialog(more);
        settle();
        ASSERT_TRUE(more->shown);
        const display::Bitmap moreShot = shoot("more-lives-" + code);
        EXPECT_GT(greenPixels(moreShot, more->buyButton()->target().get(), stage, scale), 100) << code;
        for (const char* path : {"title.tf__more_coins_dialog_header", "tf__get_more_lives", "bonus.label", "bonus.time",
                                 "buy_lives.count"})
            expectFits(more->view(), path, code);
        lm->hideDialog(*more, false);
        settle();
    }
    Constants::reset();
    PricesStorage::reset();
}
