// The island map in the running hub: Play on the boot screen opens the map on
// island 1 with its 18 level marks, drawn at 1280 x 720 (a mark and the path
// sampled, the picture written to the build's screenshots folder), and a click
// on a level mark, as the window reports it, opens the start-level dialog (the
// boot art's textures gone by then), and
// a tap during that dialog's opening reaches nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "anim/AssetTextures.h"
#include "anim/Timeline.h"
#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "comics/IntroLayer.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "display/Bitmap.h"
#include "display/BitmapFont.h"
#include "display/DisplayHost.h"
#include "display/TextField.h"
#include "display/TouchEvent.h"
#include "game_view/layer/GameLayer.h"
#include "learning/LearningController.h"
#include "map/MainLayer.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "screen/graphics/GafStorage.h"
#include "screen/stage3d/GameButton.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

struct MapRoad : test::AppFixture {
    MapRoad() : AppFixture(1280, 720) {}
};

struct StartRecorder : NotificationObserver {
    int clicked = 0, started = 0;
    NotificationHandler notificationHandler(std::string_view method) override {
        if (method == "clicked") return [this](const std::any&) { ++clicked; };
        return [this](const std::any&) { ++started; };
    }
};

int lightness(uint32_t argb) { return ((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255); }

}  // namespace

TEST_F(MapRoad, PlayOpensTheMapOnIslandOneAndAMarkOpensTheStartDialog) {
    // The level catalogue as a login fills it: 13 islands of 18 levels.
    ASSERT_NO_FATAL_FAILURE(useTheFirstStartsCatalogue());

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_NE(app.mainLayer(), nullptr) << "the start-up loading builds the map";
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    const std::shared_ptr<anim::Timeline> bootArt = GafStorage::instance().getTimeline("LoadingLayer");
    ASSERT_NE(bootArt, nullptr);
    const std::size_t bootAtlases = anim::AssetTextures::of(*bootArt->state()).atlasTexturesHeld();
    EXPECT_GE(bootAtlases, 2u) << "the boot screen's picture and its buttons' other looks";
    std::vector<std::weak_ptr<display::Texture>> bootTextures;
    for (const auto& image : anim::AssetTextures::of(*bootArt->state()).atlasImages()) bootTextures.push_back(image);
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_EQ(app.state(), App::State::Started);
    EXPECT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer()));
    // The boot art went with the boot screen, all its atlases, by the time the
    // map shows, before it draws its own art (the tap on Play, ended, holds no
    // picture of it until the next touch): the boot font's page, which the
    // game's texts go on drawing from, is a texture of its own.
    for (const auto& texture : bootTextures) EXPECT_TRUE(texture.expired()) << "a boot atlas is still a texture";
    closeTheInbox();
    EXPECT_EQ(anim::AssetTextures::of(*bootArt->state()).atlasTexturesHeld(), 0u);
    const auto bootFont = display::BitmapFont::get("Corvella_Bold");
    ASSERT_TRUE(bootFont && !bootFont->pages().empty());
    EXPECT_FALSE(bootFont->pages().front()->isDisposed());

    MainLayer& layer = *app.mainLayer();
    EXPECT_EQ(layer.shownIsland(), 1u);
    StarlingMapIslandView& island = layer.mapController().islandController(1)->getView();
    ASSERT_EQ(island.levelCount(), 18u);
    EXPECT_FALSE(island.isLocked());
    EXPECT_TRUE(layer.mapController().islandController(2)->getView().isLocked());
    steps(90);  // the full background streams in and the marks idle

    // The picture: the first mark is a blue stone, the path between marks a light dot on the land.
    display::Bitmap shot = host->screenshot();
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    fs::create_directories(dir);
    display::PngCodec::save(shot, (dir / "map_island_1.png").string());
    MapIslandLevelItemView* first = island.level(1);
    EXPECT_EQ(first->look(), MapIslandLevelItemView::Look::Current);
    EXPECT_TRUE(first->hasIdleParticles()) << "the current level glitters";
    const auto [mx, my] = windowPointOf(first->clip()->part("hitbox"));
    const uint32_t stone = shot.getPixel(int(mx), int(my) + 6);
    EXPECT_GT(int(stone & 255), int((stone >> 16) & 255) + 40) << std::hex << stone << ": a blue stone under mark 1";
    // Between marks 2 and 3 the path's light dots lie on the green land.
    const auto [ax, ay] = windowPointOf(island.level(2)->clip()->part("hitbox"));
    const auto [bx, by] = windowPointOf(island.level(3)->clip()->part("hitbox"));
    int lightPoints = 0, greenPoints = 0;
    for (int k = 8; k <= 12; ++k) {
        const float t = k / 20.f;
        int light = 0;
        // The path bends between marks: look a little above and below the straight line.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -14; dy <= 14; ++dy) {
                const uint32_t p = shot.getPixel(int(ax + (bx - ax) * t) + dx, int(ay + (by - ay) * t) + 2 + dy);
                light = std::max(light, lightness(p));
                if (((p >> 8) & 255) > ((p >> 16) & 255) + 30 && ((p >> 8) & 255) > (p & 255) + 30) ++greenPoints;
            }
        if (light > 600) ++lightPoints;
    }
    EXPECT_GE(lightPoints, 2) << "light path dots between marks 2 and 3 ";
    EXPECT_GT(greenPoints, 0) << "on the island's land";

    // A text in the boot font drawn over the map shows its white glyphs.
    display::TextFormat format;
    format.font = "Corvella_Bold";
    format.size = 45;
    auto text = std::make_shared<display::TextField>(400, 80, "8888", format);
    text->setX(40);
    text->setY(40);
    host->stage().addChild(text);
    steps(2);
    const display::Bitmap withText = host->screenshot();
    text->removeFromParent(true);
    const auto [tx, ty] = windowPointOf(text.get());
    int white = 0;
    for (int y = 0; y < withText.height; ++y)
        for (int x = 0; x < withText.width; ++x)
            white += std::abs(x - int(tx)) < 250 && std::abs(y - int(ty)) < 60 && lightness(withText.getPixel(x, y)) > 740;
    EXPECT_GT(white, 200) << "the boot font's glyphs drawn from its own page";

    // A click on the first mark opens the start-level dialog for level 1.
    click(first->clip()->part("hitbox"));
    steps(30);
    ASSERT_NE(app.startLevelDialogController().dialog(), nullptr);
    EXPECT_EQ(hub->layerManager().currentDialog(), std::static_pointer_cast<IDialog>(app.startLevelDialogController().dialog()));
}

// A new player's Play goes through the intro comics into the tutorial's level
// 1-1: no start-level dialog, the round's layer over the map, the bookkeeping at
// its first level.
TEST_F(MapRoad, ANewPlayersPlayStartsTheTutorialLevelInsteadOfTheMap) {
    const runtime::Json firstStart = firstStartAnswer();
    ASSERT_TRUE(firstStart.contains("data")) << "the first start's answer cannot be read";
    // The first start's constants, which ask for the intro comics.
    Constants::init(firstStart["data"]["constants"]);
    IslandsStorage::init(firstStart["data"]["islands"]);

    MainMobile document(*host);
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_NE(app.learningController(), nullptr);
    EXPECT_FALSE(app.learningController()->isFirstLevelPassed());
    EXPECT_TRUE(app.learningController()->hasActiveLearning(LevelId(1, 1)));
    ASSERT_TRUE(pressPlay());
    // The first start's answer asks for the intro comics: tapped through, page by page.
    std::shared_ptr<IntroLayer> intro;
    ASSERT_TRUE(runUntil([&] { return (intro = std::dynamic_pointer_cast<IntroLayer>(hub->layerManager().currentLayer())) != nullptr; }));
    ComicsView& comics = *intro->controller()->getView();
    for (int page = 1; page <= 6; ++page) {
        steps(20);
        click(comics.pageArea().get());
        // The page runs on the clock: on a quick machine the button comes some frames after the tap.
        ASSERT_TRUE(runUntil([&] { return comics.nextButton()->shown(); }))
            << "a tap on page " << page << " brings the next button";
        click(comics.nextButton()->target().get());
    }
    intro.reset();
    // The round loads on the workers: waited for with the default guard, not a frame count.
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer()) != nullptr; }));
    EXPECT_EQ(hub->layerManager().currentDialog(), nullptr) << "no start-level dialog before the tutorial level";
}

// A dialog takes no taps while it opens: a finger on its Play or on the map
// around it then reaches nothing (Play shows no press, not even once the dialog
// has opened under the finger, and no level mark or plate hears it); once the
// dialog has opened, Play shows its press and starts the level.
TEST_F(MapRoad, ATapDuringADialogsOpeningReachesNothingAndPlayActsOnceItHasOpened) {
    ASSERT_NO_FATAL_FAILURE(useTheFirstStartsCatalogue());
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_TRUE(pressPlay());
    closeTheInbox();
    StarlingMapIslandView& island = app.mainLayer()->mapController().islandController(1)->getView();
    display::DisplayObject* mark = island.level(1)->clip()->part("hitbox");
    ASSERT_NE(mark, nullptr);
    steps(30);
    // The opening's clip skips frames by the clock to keep its length on a slow
    // machine, and the layer manager brings the dialog's turn on the clock: on
    // the frame clock the opening plays one of its own frames a step, however
    // slow each step is, so the test has its frames to tap during it.
    useTheFrameClock();

    StartRecorder starts;
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL_CLICKED, starts, "clicked");
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL, starts, "started");
    const auto touch = [&](float x, float y, bool down, int finger = 0) {
        display::InputEvent event;
        event.type = down ? display::InputEvent::Type::PointerDown : display::InputEvent::Type::PointerUp;
        event.pointerId = finger;
        event.x = x;
        event.y = y;
        host->handleInput(event);
    };
    const auto [markX, markY] = windowPointOf(mark);
    // The mark's tap opens the dialog within the frame of the release.
    touch(markX, markY, true);
    step();
    touch(markX, markY, false);
    step();
    const std::shared_ptr<StartLevelDialog> dialog = app.startLevelDialogController().dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(starts.clicked, 1);
    GameButton* play = dialog->playButton();
    ASSERT_NE(play, nullptr);
    // Its opening begins once the dialog's turn comes in the layer manager's
    // queue (on a slow machine a frame or more after the tap).
    ASSERT_TRUE(runUntil([&] { return dialog->opening() || dialog->shown; }));
    const auto [playX, playY] = windowPointOf(play->hitArea() ? play->hitArea() : play->target().get());

    // Where each touch begun during the opening lands, as the stage hears it.
    std::vector<std::string> landedOutside;
    const runtime::ListenerId listener = host->stage().addEventListener(display::TouchEvent::TOUCH, [&](runtime::Event& e) {
        if (!dialog->opening()) return;
        for (const auto& t : static_cast<display::TouchEvent&>(e).touches()) {
            if (t->phase() != display::TouchPhase::Began) continue;
            const display::DisplayObject* o = t->target().get();
            while (o && o != dialog.get()) o = o->parent();
            if (!o) landedOutside.push_back(!t->target() ? "nothing" : t->target()->isStage() ? "the stage" : t->target()->name());
        }
    });

    // Its opening runs a frame at a time: Play pressed and held from its first
    // frame, a second finger taps the mark under the dialog and the map's corners.
    touch(playX, playY, true);
    step();
    ASSERT_TRUE(dialog->opening()) << "the opening ended before the test could tap it";
    EXPECT_FALSE(play->pressed()) << "Play shows a press during the opening";
    for (const auto& [x, y] : {std::pair<float, float>{markX, markY}, {20.f, 20.f}, {1260.f, 20.f}, {1260.f, 700.f}}) {
        touch(x, y, true, 1);
        touch(x, y, false, 1);
    }
    step();
    host->stage().removeEventListener(listener);
    EXPECT_TRUE(landedOutside.empty()) << landedOutside.size() << " touches of the opening went past the dialog, the first to "
                                       << (landedOutside.empty() ? "" : landedOutside[0]);
    ASSERT_TRUE(runUntil([&] { return dialog->shown; }));
    EXPECT_FALSE(play->pressed()) << "Play shows a press it will not act on";
    const display::Rectangle box = play->target()->getBounds(&host->stage());
    const auto region = [&](const display::Bitmap& shot) {
        std::vector<uint32_t> pixels;
        for (int y = int(box.y); y < int(box.y + box.height); ++y)
            for (int x = int(box.x); x < int(box.x + box.width); ++x) pixels.push_back(shot.getPixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> held = region(host->screenshot());
    touch(playX, playY, false);
    steps(3);
    EXPECT_EQ(region(host->screenshot()), held) << "Play's picture changed as the finger that pressed it during the opening rose";
    EXPECT_EQ(starts.clicked, 1) << "a level mark under the opening dialog took a tap";
    EXPECT_EQ(starts.started, 0) << "Play acted on a press of the opening";
    EXPECT_EQ(hub->layerManager().currentDialogs().size(), 1u);
    EXPECT_EQ(hub->layerManager().currentDialog(), std::static_pointer_cast<IDialog>(dialog));

    // Opened, Play shows its press and acts.
    touch(playX, playY, true);
    step();
    EXPECT_TRUE(play->pressed());
    EXPECT_NE(region(host->screenshot()), held) << "Play shows its press once the dialog has opened";
    touch(playX, playY, false);
    step();
    EXPECT_TRUE(runUntil([&] { return starts.started == 1; }, 600));
    NotificationCenter::removeObserverForAllNotifications(&starts);
}
