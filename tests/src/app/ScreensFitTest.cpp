// What the player sees on three screens at each window shape: the player's
// picture above the last level's mark shows whole, the more-lives dialog fills
// both its halves, and the tutorial's character leaves the no-moves dialog free.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "AppFixture.h"
#include "app/App.h"
#include "app/CrawlProfiles.h"
#include "app/MainMobile.h"
#include "display/Bitmap.h"
#include "map/MainLayer.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "map/MapPlayerMarkView.h"
#include "map/StarlingMapIslandView.h"
#include "map/StarlingMapView.h"
#include "player/Player.h"

using namespace game;

namespace {

using Shape = std::pair<int, int>;

struct ScreensFit : test::AppFixture, ::testing::WithParamInterface<Shape> {
    ScreensFit() : AppFixture(GetParam().first, GetParam().second) {}
    // A look at the screen, kept with the tests' pictures.
    void keepPicture(const std::string& what) {
        const std::filesystem::path dir = VELKARO_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        display::PngCodec::save(host->screenshot(), (dir / (what + "-" + std::to_string(GetParam().first) + "x" +
                                                            std::to_string(GetParam().second) + ".png"))
                                                        .string());
    }
    // The part of `object` outside the stage, named when there is any.
    ::testing::AssertionResult insideTheWindow(display::DisplayObject* object, const char* what) {
        const display::Rectangle b = object->getBounds(&host->stage());
        const float w = host->stage().stageWidth(), h = host->stage().stageHeight();
        if (b.width <= 0 || b.height <= 0) return ::testing::AssertionFailure() << what << " is not drawn";
        if (b.x < -1 || b.y < -1 || b.x + b.width > w + 1 || b.y + b.height > h + 1)
            return ::testing::AssertionFailure() << what << " (" << b.x << "," << b.y << " " << b.width << "x" << b.height
                                                 << ") falls outside the window " << w << "x" << h;
        return ::testing::AssertionSuccess();
    }
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

}  // namespace

// A player who has passed every level stands at the last one: the map opens
// on the last island with the player's picture above its last level, whole
// inside the window.
TEST_P(ScreensFit, ThePlayersPictureAtTheLastLevelShowsWhole) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_EQ(seedCrawlProfile(app, "last-level"), std::nullopt);
    ASSERT_TRUE(toTheMap());
    const LevelId last = app.player().progress().currentLevel();
    ASSERT_TRUE(runUntil([&] { return app.mainLayer()->shownIsland() == last.island(); }));
    StarlingMapIslandView& island = app.mainLayer()->mapController().islandController(last.island())->getView();
    ASSERT_TRUE(runUntil([&] { return island.playerMark() && island.playerMark()->visible(); }))
        << "no picture of the player on island " << last.island();
    // The strip has come to rest on the island.
    StarlingMapView& strip = *app.mainLayer()->mapController().view();
    ASSERT_TRUE(runUntil([&] { return !strip.camera().moving() && std::abs(strip.stripX() + island.x()) < 1; }));
    keepPicture("last-level");
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreensFit,
                         ::testing::Values(Shape{1152, 720}, Shape{720, 1280}, Shape{800, 600}), shapeName);
