// The victory drawn headless from the generated art: the big coin at idle over
// the half-dark shade, with sampled pixels, written to the build's screenshots
// folder for a look.
#include <cmath>

#include "support/ArtParts.h"
#include "anim/AssetTextures.h"
#include "anim/Timeline.h"
#include "screen/graphics/GafStorage.h"
#include "OverlayFixture.h"
#include "display/Bitmap.h"
#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/learning/LearningChameleonView.h"
#include "game_view/overlay/learning/LessonOverlays.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "game_view/overlay/learning/LearningMessageOverlay.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "runtime/Files.h"
#include "screen/stage3d/GameButton.h"
#include <map>
#include "game_view/overlay/win/TotalCoinsView.h"
#include "game_view/overlay/win/WinAnimation.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

int red(uint32_t argb) { return (argb >> 16) & 255; }
int green(uint32_t argb) { return (argb >> 8) & 255; }
int blue(uint32_t argb) { return argb & 255; }

constexpr uint32_t kTable = 0xFF1E6B45;

class OverlayRenderTest : public overlaytest::OverlayTest {
protected:
    // The program's one window: the shared art store's textures belong to the
    // context that first draws them, and other suites draw the same atlases.
    static void SetUpTestSuite() { host = viewtest::sharedHost(); }
    void TearDown() override {
        ViewEnv::setGameSize(870, 670);
        if (root) root->removeFromParent(true);
        root.reset();
        overlaytest::OverlayTest::TearDown();
    }
    uint32_t pixelAt(const display::Bitmap& shot, display::Point p) const {
        return shot.getPixel(int(std::lround(p.x)), int(std::lround(p.y)));
    }
    void save(const display::Bitmap& shot, const std::string& name) {
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        fs::create_directories(dir);
        display::PngCodec::save(shot, (dir / name).string());
    }

    static inline display::DisplayHost* host = nullptr;
    std::shared_ptr<display::Sprite> root;
};

}  // namespace

TEST_F(OverlayRenderTest, TheVictoryAtIdleShowsTheBigCoinOverTheShade) {
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    root = std::make_shared<display::Sprite>();
    const float scale = 720.f / 670.f;
    root->setScale(scale);
    host->stage().addChild(root);
    ViewEnv::setGameSize(1280 / scale, 670);
    // A bright strip where the field would be, to see the shade darken it.
    auto field = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), 200, 0xF0E0C0);
    field->setY(470);
    root->addChild(field);
    auto overlay = std::make_shared<GameOverlayView>(services);
    root->addChild(overlay);
    overlay->showEndGameGirlAnimation([] {});
    run(3);
    GameFinishInfo info;
    info.won = true;
    info.levelStars = LevelStars::createFromMask(7);
    info.starCoins = {5, 5, 5};
    info.scoreBonusCoins = 12;
    auto data = std::make_shared<overlaytest::FakeCoinsData>(LevelStars(), info, &now);
    overlay->showEndGameCoinsAnimation(data, true);
    ASSERT_TRUE(overlay->winAnimation());
    while (overlay->winAnimation()->phase() != WinAnimation::IDLE && now < 20) run(1.0 / 60);
    run(1.0);
    const display::Bitmap shot = host->screenshot();
    save(shot, "victory-idle.png");

    // The big coin: gold at its centre.
    const display::Point coin = overlay->winAnimation()->totalCoins()->getCoinsStartingPoint();
    const uint32_t c = pixelAt(shot, coin);
    EXPECT_GT(red(c), 200) << std::hex << c;
    EXPECT_GT(green(c), 140) << std::hex << c;
    EXPECT_LT(blue(c), 140) << std::hex << c;
    // The shade halves the table and the bright strip far from the coin's light.
    const uint32_t table = pixelAt(shot, {20, 20});
    EXPECT_NEAR(green(table), green(kTable) / 2, 14) << std::hex << table;
    const uint32_t strip = pixelAt(shot, {20, 700});
    EXPECT_NEAR(red(strip), 0xF0 / 2, 16) << std::hex << strip;
    // The counter shows the whole reward.
    EXPECT_EQ(overlay->winAnimation()->totalCoins()->counterText(), "27");

    // The coin's warm glow: between two of its rays, past the coin's rim, the
    // shade is lit yellow, brighter near the coin and fading out before the
    // glow's edge (about 213 pixels from the centre at this window's scale).
    const double between = M_PI / 16;  // half-way between the rays at 0 and 22.5 degrees
    auto around = [&](double r) {
        return pixelAt(shot, {coin.x + float(r * std::cos(between)), coin.y + float(r * std::sin(between))});
    };
    const uint32_t near = around(135), far = around(185), outside = around(260);
    EXPECT_GT(red(near), red(outside) + 18) << std::hex << near << " against " << outside;
    EXPECT_GT(red(near), red(far) + 6) << std::hex << near << " against " << far;
    EXPECT_GT(red(near) - red(outside), 2 * (blue(near) - blue(outside))) << std::hex << near << ": a yellow light";
    // Its soft pictures (the glows, the rays) are kept small and drawn scaled up:
    // the atlas the victory draws from is at most 2048 x 1536 (4096 x 1364 with
    // them at the size they show at).
    const auto art = GafStorage::instance().getTimeline("WinBigCoin");
    ASSERT_NE(art, nullptr);
    for (const auto& image : anim::AssetTextures::of(*art->state()).atlasImages()) {
        const display::ConcreteTexture* atlas = image->root();
        ASSERT_NE(atlas, nullptr);
        EXPECT_LE(atlas->pixelWidth(), 2048);
        EXPECT_LE(std::size_t(atlas->pixelWidth()) * std::size_t(atlas->pixelHeight()), std::size_t(2048) * 1536)
            << atlas->pixelWidth() << " x " << atlas->pixelHeight();
    }
    overlay->destroy();
}

TEST_F(OverlayRenderTest, ALessonDarkensTheScreenAroundItsCard) {
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    root = std::make_shared<display::Sprite>();
    const float scale = 720.f / 670.f;
    root->setScale(scale);
    host->stage().addChild(root);
    ViewEnv::setGameSize(1280 / scale, 670);
    auto field = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), 200, 0xF0E0C0);
    field->setY(470);
    root->addChild(field);
    auto overlay = std::make_shared<GameOverlayView>(services);
    root->addChild(overlay);
    overlay->showSpecialCardLearning("TimerCard", true, [] {});
    run(1.5);
    const display::Bitmap shot = host->screenshot();
    save(shot, "lesson-special-card.png");
    // The shade at 0.7 leaves three tenths of the bright strip.
    const uint32_t strip = pixelAt(shot, {20, 700});
    EXPECT_NEAR(red(strip), 0xF0 * 0.3, 16) << std::hex << strip;
    // The card's blue panel at the middle of the screen.
    const uint32_t panel = pixelAt(shot, {640, 500});
    EXPECT_GT(blue(panel), red(panel) + 40) << std::hex << panel;
    overlay->destroy();
}

TEST_F(OverlayRenderTest, TheWildCardLessonShowsTheBigCardAboveItsPanel) {
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    root = std::make_shared<display::Sprite>();
    const float scale = 720.f / 670.f;
    root->setScale(scale);
    host->stage().addChild(root);
    ViewEnv::setGameSize(1280 / scale, 670);
    auto overlay = std::make_shared<GameOverlayView>(services);
    root->addChild(overlay);
    // The HUD's wild card at the bottom right, where the card starts.
    auto button = std::make_shared<display::Quad>(70, 98, 0x404040);
    button->setX(float(ViewEnv::gameWidth() - 90));
    button->setY(560);
    root->addChild(button);
    overlay->showWildCardLearning(ViewComponentData::create(*button), false, [] {});
    run(2.0);
    const display::Bitmap shot = host->screenshot();
    save(shot, "lesson-wild-card.png");
    auto* subject = overlay->wildCardLearning()->subject().get();
    const display::Rectangle card = subject->getBounds(nullptr);
    const display::Point centre(card.x + card.width / 2, card.y + card.height / 2);
    EXPECT_NEAR(centre.x, 640, 2) << "over the middle of the screen";
    EXPECT_LT(centre.y, 360) << "above the panel";
    // The big card's paper, then the red quarter of its disc right of the star.
    const uint32_t paper = pixelAt(shot, {centre.x, card.y + card.height * 0.08f});
    EXPECT_GT(red(paper), 220) << std::hex << paper;
    EXPECT_GT(blue(paper), 220) << std::hex << paper;
    const uint32_t quarter = pixelAt(shot, {centre.x + card.width * 0.33f, centre.y});
    EXPECT_GT(red(quarter), 180) << std::hex << quarter;
    EXPECT_LT(green(quarter), 120) << std::hex << quarter;
    overlay->destroy();
}

TEST_F(OverlayRenderTest, TheTutorialMascotStandsBesideTheBanner) {
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    root = std::make_shared<display::Sprite>();
    const float scale = 720.f / 670.f;
    root->setScale(scale);
    host->stage().addChild(root);
    ViewEnv::setGameSize(1280 / scale, 670);
    auto overlay = std::make_shared<GameOverlayView>(services);
    root->addChild(overlay);
    overlay->showLearningText("Tap a card one above or below the open card", false, {});
    overlay->showLearningChameleon(false);
    run(1.0);
    const display::Bitmap shot = host->screenshot();
    save(shot, "lesson-mascot.png");
    // The mascot's green at its place, (100, 150) of the game area.
    const uint32_t body = pixelAt(shot, {100 * scale, 150 * scale});
    EXPECT_GT(green(body), red(body) + 40) << std::hex << body;
    EXPECT_GT(green(body), blue(body) + 40) << std::hex << body;
    overlay->hideLearningChameleon();
    run(1.0);
    const uint32_t gone = pixelAt(host->screenshot(), {100 * scale, 150 * scale});
    EXPECT_EQ(gone, kTable) << std::hex << gone;
    overlay->destroy();
}

// The tutorial's message card and its text banner drawn in English and in
// Russian: the banner's blue plate at the top with its light letters, the
// card's panel in the middle with its mascot, and the skip plate, wider for
// the longer Russian word.
TEST_F(OverlayRenderTest, TheTutorialsCardAndBannerAreDrawnInBothLanguages) {
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    auto table = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
    ASSERT_TRUE(table);
    std::map<std::string, int> skipWidth;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        SCOPED_TRACE(locale->code());
        Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), *locale);
        root = std::make_shared<display::Sprite>();
        const float scale = 720.f / 670.f;
        root->setScale(scale);
        host->stage().addChild(root);
        ViewEnv::setGameSize(1280 / scale, 670);
        auto text = [](const std::string& key) { return loc(key); };
        auto card = std::make_shared<LearningMessageOverlay>(true, text);
        card->setX(float(int(ViewEnv::gameWidth() / 2)));
        card->setY(335);
        card->setContent(loc("game_TimerCard_title"), loc("game_TimerCard_desc"));
        root->addChild(card);
        auto header = std::make_shared<LearningHeaderOverlay>();
        root->addChild(header);
        header->show(loc("tutorial_first_level_1"), nullptr);
        card->show();
        run(1.5);
        const display::Bitmap shot = host->screenshot();
        save(shot, "tutorial-card-" + locale->code() + ".png");
        // The banner: blue plate, light letters along its middle row.
        ASSERT_TRUE(header->banner()->part("plate"));
        const display::Rectangle banner = art::part(header->banner(), "plate").getBounds(nullptr);
        int blueSamples = 0, light = 0;
        for (int i = 1; i < 40; ++i)
            for (double row : {0.3, 0.4, 0.6, 0.7}) {
                const uint32_t p = shot.getPixel(int(banner.x + banner.width * i / 40), int(banner.y + banner.height * row));
                blueSamples += blue(p) > red(p) + 40;
                light += red(p) + green(p) + blue(p) > 650;
            }
        EXPECT_GE(blueSamples, 40);
        EXPECT_GE(light, 4);
        // The card's panel below the subject's place, the mascot at its corner.
        const uint32_t panel = pixelAt(shot, root->localToGlobal({float(int(ViewEnv::gameWidth() / 2)), 335 + 60}));
        EXPECT_GT(blue(panel), red(panel) + 40) << std::hex << panel;
        ASSERT_TRUE(card->character());
        const display::Rectangle mascot = card->character()->getBounds(nullptr);
        const uint32_t green_ = shot.getPixel(int(mascot.x + mascot.width / 2), int(mascot.y + mascot.height * 0.6));
        EXPECT_GT(green(green_), red(green_) + 30) << std::hex << green_ << ": the green mascot";
        // The skip plate's orange run along its middle.
        const display::Rectangle skip = card->skipButton()->target()->getBounds(nullptr);
        int orange = 0;
        for (int x = int(skip.x) - 20; x < int(skip.x + skip.width) + 20; ++x) {
            const uint32_t p = shot.getPixel(x, int(skip.y + skip.height * 0.85));
            orange += red(p) > 200 && green(p) > 100 && green(p) < 190 && blue(p) < 90;
        }
        skipWidth[locale->code()] = orange;
        card->destroy();
        header->destroy();
        root->removeFromParent(true);
        root.reset();
        Localization::reset();
    }
    EXPECT_GT(skipWidth["ru"], skipWidth["en"] + 20) << "the Russian skip plate is the wider one";
}
