// The level HUD over a scenery, drawn headless at 1280 x 720 from the
// generated art, with the deck beside it: pixels sampled at the meters and the
// buttons, and the picture written to the build's screenshots folder.
#include <cmath>

#include "OverlayFixture.h"
#include "ViewFixture.h"
#include "screen/layers/ResizeComponent.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "display/Bitmap.h"
#include "display/Texture.h"
#include "runtime/Files.h"
#include "display/DisplayHost.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/background/StarlingGameBackgroundView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "game_view/hud/StarlingGameHUDView.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Colours come as 0xAARRGGBB, so 0xFF1E90FF splits into red 30, green 144 and blue 255; alpha is
// dropped by the mask.
int red(uint32_t argb) { return (argb >> 16) & 255; }
int green(uint32_t argb) { return (argb >> 8) & 255; }
int blue(uint32_t argb) { return argb & 255; }

// Fixture for tests that need real pixels. The host is shared by the suite, while a test puts its
// views under its own root sprite, which has to leave the shared stage again before the next test
// draws.
class HUDRenderTest : public viewtest::ViewTest {
protected:
    // The program's one window: the decoded art's textures belong to its context.
    static void SetUpTestSuite() { host = viewtest::sharedHost(); }
    // A failed ASSERT here makes the test framework skip the test body but still run TearDown, so
    // TearDown has to cope with a root that was never made.
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        for (const char* art : {"game_HUD_", "canyon_day_", "volcano_night_"}) ASSERT_EQ(viewtest::loadArchive(art), "") << art;
        // The fonts the HUD's texts draw with, and its texts in English.
        ASSERT_EQ(overlaytest::OverlayContent::instance().error, "");
        // The path starts from the running binary, so the test can be started from a different
        // working directory; /proc/self/exe ties it to Linux.
        const fs::path strings = fs::read_symlink("/proc/self/exe").parent_path() / "content" / "strings" / "strings.json";
        auto table = runtime::Files::readFile(strings);
        ASSERT_TRUE(table);
        Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), VLocale::EN);
    }
    // The localization and the sizes are static state that outlives the test, so they go back to
    // 870 x 670 for whatever runs next in the same process.
    void TearDown() override {
        Localization::reset();
        ViewEnv::setGameSize(870, 670);
        ResizeComponent::setDefaultSize(870, 670);
        ResizeComponent::setScreenSize(870, 670);
        // The root is null when the test was skipped or SetUp failed. Otherwise it must come off
        // the shared stage, or its views would show up in later screenshots.
        if (root) root->removeFromParent(true);
        root.reset();
        viewtest::ViewTest::TearDown();
    }
    // Lays a 670-unit-high game area over the 1280 x 720 window and returns false, with nothing
    // changed, when there is no host. Views read the game size while they are being built, so a
    // test calls this first.
    bool open() {
        if (!host) return false;
        root = std::make_shared<display::Sprite>();
        // 720 / 670 is about 1.0746, which makes the game area 1280 / 1.0746, or about 1191.1
        // units, wide. The root's scale turns those units back into 1280 pixels.
        const float scale = 720.f / 670.f;
        root->setScale(scale);
        host->stage().addChild(root);
        ViewEnv::setGameSize(1280 / scale, 670);
        ResizeComponent::setDefaultSize(870, 670);
        ResizeComponent::setScreenSize(1280, 720);
        ResizeComponent::setCurrentSize(1280 / scale, 670);
        return true;
    }
    // The folder sits beside the one that holds the binary: a test at build/bin/tests writes to
    // build/screenshots. It is created on the first save.
    void save(const display::Bitmap& shot, const std::string& name) {
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        fs::create_directories(dir);
        display::PngCodec::save(shot, (dir / name).string());
    }
    // Samples the pixel under a point given in the object's own coordinates. The point goes
    // through the transforms of its parents, the root's scale among them, so the samples follow a
    // part when the layout moves it.
    uint32_t at(const display::Bitmap& shot, const display::DisplayObject& object, display::Point local = {0, 0}) const {
        const display::Point p = object.localToGlobal(local);
        return shot.getPixel(int(std::lround(p.x)), int(std::lround(p.y)));
    }

    static inline display::DisplayHost* host = nullptr;
    std::shared_ptr<display::Sprite> root;
};

}  // namespace

TEST_F(HUDRenderTest, HudOverTheSceneryShowsItsMetersAndButtons) {
    // The skip returns from the test body at once, so a machine without graphics reports a skipped
    // test and not a failed one.
    if (!open()) GTEST_SKIP() << "no OpenGL ES context";
    struct Scene {
        const char* res;
        const char* file;
    } scenes[] = {{"canyon_day", "hud-canyon-day.png"}, {"volcano_night", "hud-volcano-night.png"}};
    // Scenery, deck and HUD are added in that order because later children draw over earlier ones;
    // the HUD must come last to be sampled.
    for (const Scene& scene : scenes) {
        auto scenery = std::make_shared<StarlingGameBackgroundView>();
        root->addChild(scenery);
        auto provider = std::make_shared<GameBackgroundDataProvider>();
        provider->descriptor = *GameBackgroundDataStorage::descriptorByName(scene.res);
        scenery->init(provider);
        scenery->skipStartAnimation("");
        auto deck = std::make_shared<GameFieldDeckView>();
        // With a width of about 1191.1 this is 595 + 132 = 727; the halves are cut off so that the
        // deck stands on a whole unit.
        deck->setX(float(std::trunc(ViewEnv::gameWidth() / 2) + 132));
        deck->setY(600);
        root->addChild(deck);
        const Card base(20, 0, 0, 0, {});
        deck->prepare(12, std::make_shared<UsualCard>(&base, 0, 12));
        deck->showStartAnimation({});
        auto hud = std::make_shared<StarlingGameHUDView>();
        root->addChild(hud);
        hud->initStarMeter({100, 500, 1000});
        hud->setUndoButtonVisible(true);
        hud->setUndoPrice(30);
        hud->setWildCardCount(2);
        hud->setHelpButtonVisible(true);
        hud->show({});
        // Two seconds let the HUD's appear sequence run out, so the score and the streak change on
        // parts that are already in place.
        step(2);
        // 600 is past the points at 100 and 500 and below 1000, so two of the three stars are
        // filled and the last stays empty.
        hud->setScore(600);
        StreakMeterData streak;
        streak.streak = 3;
        streak.progress = 3;
        // Without a source place the meter takes the new streak directly, with no card flight
        // whose arrival would have to be played.
        hud->updateStreakMeter(streak, std::nullopt);
        step(1.5);
        const display::Bitmap shot = host->screenshot();
        save(shot, scene.file);

        // The scenery fills the screen's corner; the star meter's panel is its dark blue.
        const uint32_t corner = shot.getPixel(5, 715);
        // The sum runs from 0 to 765; a black, uncovered corner would give 0, while even a dark
        // night scenery passes 30.
        EXPECT_GT(red(corner) + green(corner) + blue(corner), 30) << scene.res << ": the scenery fills the screen";
        const uint32_t panel = at(shot, *hud->starMeter()->view(), {-300, 40});
        // The checks compare channels with a margin instead of exact colours, so small changes of
        // shade or filtering don't break them: a blue of 80 over a red of 30 passes, since 80 >
        // 50.
        EXPECT_GT(blue(panel), red(panel) + 20) << scene.res;
        // Two stars are filled at 600 of 1000: gold, not the empty star's slate.
        const uint32_t star = at(shot, *hud->starMeter()->stars()[0]->view(), StarMeterStarView::PIVOT);
        EXPECT_GT(red(star), blue(star) + 60) << scene.res << ": the first star is filled";
        // The undo button is blue and white, the help button green, the wild card's frame teal.
        const uint32_t undo = at(shot, *hud->undoButton()->target(), {-30, 30});
        EXPECT_GT(blue(undo), red(undo) + 40) << scene.res;
        const uint32_t help = at(shot, *hud->helpButton()->target(), {-40, 0});
        EXPECT_GT(green(help), red(help) + 30) << scene.res;
        const uint32_t wild = at(shot, *hud->wildCardButton()->target(), {-66, -14});
        // Teal has both green and blue well above red: (40, 130, 140) gives 270 against 2 * 40 +
        // 60 = 140, while a grey of 100 gives 200 against 260 and fails.
        EXPECT_GT(green(wild) + blue(wild), 2 * red(wild) + 60) << scene.res;
        // The streak meter's body is violet.
        const uint32_t body = at(shot, *hud->streakMeter()->target(), {-70, 130});
        EXPECT_GT(blue(body), green(body) + 30) << scene.res;
        // The views are destroyed in the reverse order of their making, before the next pass puts
        // its own set under the same root.
        hud->destroy();
        deck->destroy();
        scenery->destroy();
    }
}

namespace {
// Searches the tree depth first and stops at the first particle renderer. The pointer casts give
// null for other types, so a plain leaf ends its branch with false.
bool hasParticles(const display::DisplayObject& object) {
    if (dynamic_cast<const ParticleRenderer*>(&object)) return true;
    if (auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            if (hasParticles(*child)) return true;
    return false;
}
}  // namespace

// The score blink of a won round lights particles round the score counter for
// the rest of the victory: the score stays on show above them, as before the blink.
TEST_F(HUDRenderTest, TheScoreBlinksWithItsParticlesBehindTheScore) {
    if (!open()) GTEST_SKIP() << "no OpenGL ES context";
    ParticleRenderer::juggler = juggler;
    // The particles' juggler is static and borrowed from the fixture. A failed ASSERT returns
    // early, so a destructor gives it back on that path as well as at the normal end.
    struct JugglerBack {
        ~JugglerBack() { ParticleRenderer::juggler.reset(); }
    } back;
    auto hud = std::make_shared<StarlingGameHUDView>();
    root->addChild(hud);
    hud->initStarMeter({100, 500, 1000});
    hud->show({});
    step(2);
    hud->setScore(1234);
    step(1);
    StarMeterView& meter = *hud->starMeter();
    auto* text = meter.view()->partByPath("score.value.tf_value");
    ASSERT_TRUE(text);
    // The bounds serve directly as screen pixels below. They are taken once, before the blink can
    // move or scale anything.
    const display::Rectangle r = text->getBounds(nullptr);
    // The value's white digits on the counter's dark plate.
    auto digits = [&](const display::Bitmap& shot) {
        std::vector<std::pair<int, int>> found;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const uint32_t c = shot.getPixel(x, y);
                // A pixel counts only when all three channels pass 230, which leaves out coloured
                // pixels and the softened edges of the digits.
                if (red(c) > 230 && green(c) > 230 && blue(c) > 230) found.push_back({x, y});
            }
        return found;
    };
    const display::Bitmap before = host->screenshot();
    const auto shownBefore = digits(before);
    // Guards the comparison below: with no digit pixels found, a share of them would prove
    // nothing.
    ASSERT_GT(shownBefore.size(), 80u) << "the score shows its digits";
    meter.scoreBlink();
    step(1.5);  // the blink has played; its particles go on
    ASSERT_TRUE(hasParticles(*meter.view())) << "the blink lights its particles";
    const display::Bitmap after = host->screenshot();
    save(after, "hud-score-blink.png");
    // Checks the display list apart from the pixels, so a failure tells a hidden score from a
    // covered one. One invisible or fully transparent ancestor is enough to hide the text.
    bool onShow = text->stage() != nullptr;
    for (const display::DisplayObject* o = text; o; o = o->parent()) onShow = onShow && o->visible() && o->alpha() > 0;
    EXPECT_TRUE(onShow) << "the blink hid the score";
    int kept = 0;
    // The old digit pixels are looked up again at the same places, so white pixels that particles
    // add elsewhere don't count.
    for (const auto& [x, y] : shownBefore) {
        const uint32_t c = after.getPixel(x, y);
        kept += red(c) > 230 && green(c) > 230 && blue(c) > 230;
    }
    // Multiplying before the whole-number division keeps the share exact: of 200 pixels, more than
    // 180 must still be white.
    EXPECT_GT(kept, int(shownBefore.size() * 9 / 10)) << "the particles cover the score's digits";
    hud->destroy();
}
