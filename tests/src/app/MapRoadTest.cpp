// The island map in the running hub: Play on the boot screen opens the map on
// island 1 with its 18 level marks, drawn at 1280 x 720 (a mark and the path
// sampled, the picture written to the build's screenshots folder), and a click
// on a level mark, as the window reports it, opens the start-level dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "comics/IntroLayer.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "display/DisplayHost.h"
#include "display/Bitmap.h"
#include "game_view/layer/GameLayer.h"
#include "learning/LearningController.h"
#include "map/MainLayer.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

struct MapRoad : test::AppFixture {
    MapRoad() : AppFixture(1280, 720) {}
};

int lightness(uint32_t argb) { return ((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255); }

}  // namespace

TEST_F(MapRoad, PlayOpensTheMapOnIslandOneAndAMarkOpensTheStartDialog) {
    // The level catalogue as a login fills it: 13 islands of 18 levels.
    Constants::init(runtime::Json{{"islands_count", 13}});
    auto packed = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content" / "server" / "first_start.json");
    ASSERT_TRUE(packed);
    IslandsStorage::init(runtime::Json::parse(std::string(packed->begin(), packed->end()))["data"]["islands"]);

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = App::instance();
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_NE(app.mainLayer(), nullptr) << "the start-up loading builds the map";
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_EQ(app.state(), App::State::Started);
    EXPECT_EQ(App::lm().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer()));
    closeTheInbox();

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

    // A click on the first mark opens the start-level dialog for level 1.
    click(first->clip()->part("hitbox"));
    steps(30);
    ASSERT_NE(app.startLevelDialogController().dialog(), nullptr);
    EXPECT_EQ(App::lm().currentDialog(), std::static_pointer_cast<IDialog>(app.startLevelDialogController().dialog()));
}

// A new player's Play goes through the intro comics into the tutorial's level
// 1-1: no start-level dialog, the round's layer over the map, the bookkeeping at
// its first level.
TEST_F(MapRoad, ANewPlayersPlayStartsTheTutorialLevelInsteadOfTheMap) {
    auto packed = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content" / "server" / "first_start.json");
    ASSERT_TRUE(packed);
    const runtime::Json firstStart = runtime::Json::parse(std::string(packed->begin(), packed->end()));
    // The first start's constants, which ask for the intro comics.
    Constants::init(firstStart["data"]["constants"]);
    IslandsStorage::init(firstStart["data"]["islands"]);

    MainMobile document(*host);
    App& app = App::instance();
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_NE(app.learningController(), nullptr);
    EXPECT_FALSE(app.learningController()->isFirstLevelPassed());
    EXPECT_TRUE(app.learningController()->hasActiveLearning(LevelId(1, 1)));
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    click(play->hitArea() ? play->hitArea() : play->target().get());
    // The first start's answer asks for the intro comics: tapped through, page by page.
    std::shared_ptr<IntroLayer> intro;
    ASSERT_TRUE(runUntil([&] { return (intro = std::dynamic_pointer_cast<IntroLayer>(App::lm().currentLayer())) != nullptr; }));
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
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<GameLayer>(App::lm().currentLayer()) != nullptr; }));
    EXPECT_EQ(App::lm().currentDialog(), nullptr) << "no start-level dialog before the tutorial level";
}
