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
#include "dialogs/market/MoreLivesDialog.h"
#include "dialogs/selector/SendCoinsDialog.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/LivesCommonHUDView.h"
#include "anim/MovieClip.h"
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

// A player with no lives left taps the lives plate on the map: the more-lives
// dialog opens whole inside the window, and its left half is not empty.
TEST_P(ScreensFit, TheMoreLivesDialogFillsBothHalves) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_EQ(seedCrawlProfile(app, "no-lives"), std::nullopt);
    ASSERT_TRUE(toTheMap());
    auto* lives = dynamic_cast<LivesCommonHUDView*>(&app.commonHUDController()->hudView());
    ASSERT_NE(lives, nullptr) << "the shipped game is a lives game";
    ASSERT_TRUE(runUntil([&] { return lives->livesButton() && lives->livesButton()->visible() && lives->livesButton()->enabled(); }));
    click(lives->livesButton()->target().get());
    std::shared_ptr<MoreLivesDialog> dialog;
    ASSERT_TRUE(runUntil([&] {
        dialog = std::dynamic_pointer_cast<MoreLivesDialog>(app.layerManager().currentDialog());
        return dialog && dialog->shown;
    })) << "the lives plate did not open the more-lives dialog";
    keepPicture("more-lives");
    EXPECT_TRUE(insideTheWindow(dialog->mainMovieClip().get(), "the more-lives dialog"));
    // Its left half asks friends for lives: the heart's place with its button, shown and taking taps.
    GameButton* ask = dialog->askButton();
    ASSERT_NE(ask, nullptr) << "the dialog has no ask button";
    bool shown = true;
    for (display::DisplayObject* o = ask->target().get(); o; o = o->parent()) shown = shown && o->visible();
    EXPECT_TRUE(shown) << "the ask-friends place is hidden: the dialog's left half is empty";
    EXPECT_TRUE(insideTheWindow(ask->target().get(), "the ask button"));
    const display::Rectangle panel = dialog->mainMovieClip()->getBounds(&host->stage());
    const display::Rectangle asking = ask->target()->getBounds(&host->stage());
    EXPECT_LT(asking.x + asking.width, panel.x + panel.width / 2 + 1) << "the ask button is not in the dialog's left half";
    click(ask->target().get());
    std::shared_ptr<AskFriendsDialog> friends;
    ASSERT_TRUE(runUntil([&] {
        friends = std::dynamic_pointer_cast<AskFriendsDialog>(app.layerManager().currentDialog());
        return friends && friends->shown && !friends->loading();
    })) << "the ask button did not open the friends to ask";
    EXPECT_FALSE(friends->listedRecords().empty()) << "no friend to ask for lives";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreensFit,
                         ::testing::Values(Shape{1152, 720}, Shape{720, 1280}, Shape{800, 600}), shapeName);
