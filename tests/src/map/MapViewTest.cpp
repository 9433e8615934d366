// The map built from the generated art and the packed level catalogue: the
// lock rule and the looks of the marks, their numbers, the pan through the map
// view's touch steps, the scroll to an island with the download rule, the
// unlock of the next island and the player's hop.
#include "support/ArtParts.h"
#include "MapFixture.h"

#include <cmath>

#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/TouchProcessor.h"
#include "core/notifications/NotificationObserver.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "core/notifications/AppNotifications.h"

using namespace game;
using maptest::ClickRecorder;
using maptest::reach;
using Look = MapIslandLevelItemView::Look;

namespace {

class MapViewTest : public maptest::MapTest {
protected:
    std::unique_ptr<MapController> makeMap() {
        auto map = std::make_unique<MapController>(nullptr);
        map->createView({}, [this] { allViewsBuilt = true; });
        step(0.5);  // every island view is built, 20 ms apart
        return map;
    }
    bool allViewsBuilt = false;
};

}  // namespace

TEST_F(MapViewTest, MarksFollowTheProgressOnEveryIsland) {
    reach(progress, 2, 7);
    ASSERT_EQ(progress.currentLevel(), LevelId(2, 7));
    auto map = makeMap();
    ASSERT_TRUE(allViewsBuilt);
    EXPECT_EQ(map->selectedIsland(), 2u);
    for (uint32_t i = 1; i <= 13; ++i) {
        MapIslandController* island = map->islandController(i);
        StarlingMapIslandView& view = island->getView();
        ASSERT_EQ(view.levelCount(), 18u) << "island " << i;
        EXPECT_EQ(island->isLocked(), i > 2) << "island " << i;
        EXPECT_EQ(view.isLocked(), i > 2) << "island " << i;
        for (uint32_t l = 1; l <= 18; ++l) {
            const Look expected = i == 1 || (i == 2 && l < 7) ? Look::Passed : i == 2 && l == 7 ? Look::Current : Look::Locked;
            EXPECT_EQ(view.level(l)->look(), expected) << "island " << i << " level " << l;
            EXPECT_EQ(view.level(l)->ordinalId(), (i - 1) * 18 + l) << "island " << i << " level " << l;
            EXPECT_EQ(view.level(l)->tappable(), expected != Look::Locked);
        }
    }
    // Only the island after the current one tells why it is locked.
    EXPECT_TRUE(map->islandController(3)->getView().lockedLabelShown());
    EXPECT_FALSE(map->islandController(4)->getView().lockedLabelShown());
    // The player's mark stands on the current level only.
    EXPECT_NE(map->islandController(2)->getView().playerMark(), nullptr);
    EXPECT_EQ(map->islandController(1)->getView().playerMark(), nullptr);
    EXPECT_EQ(map->islandController(2)->currentStars(), 6);
    EXPECT_EQ(map->islandController(1)->currentStars(), 18);
    EXPECT_EQ(map->islandController(1)->maxStars(), 54);
}

TEST_F(MapViewTest, ATapOnAMarkAsksToStartItsLevelUnlessTheMapScrolls) {
    reach(progress, 1, 3);
    auto map = makeMap();
    stage->addChild(map->sharedView());
    display::TouchProcessor touches(*stage);
    auto tap = [&](display::DisplayObject* object) {
        const display::Rectangle b = object->getBounds(stage.get());
        touches.enqueue(0, display::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
        touches.enqueue(0, display::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
        touches.advanceTime(0.016);
        touches.advanceTime(0.016);
        // A tap on the map is also a pan without movement: the strip settles
        // back in 0.28 s, and the islands take no taps while it does.
        step(0.5);
    };
    ClickRecorder recorder;
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL_CLICKED, recorder, "onClick");
    StarlingMapIslandView& island = map->islandController(1)->getView();
    tap(island.level(2)->clip()->part("hitbox"));  // a passed level
    tap(island.level(3)->clip()->part("hitbox"));  // the current level
    tap(island.level(9)->clip()->part("hitbox"));  // a locked level takes no tap
    island.setScrolling(true);
    tap(island.level(1)->clip()->part("hitbox"));  // ignored while the strip scrolls
    EXPECT_EQ(recorder.clicked, (std::vector<LevelId>{LevelId(1, 2), LevelId(1, 3)}));
    NotificationCenter::removeObserver(MainLayerNotifications::START_LEVEL_CLICKED, recorder, "onClick");
}

TEST_F(MapViewTest, APanMovesTheStripByAtMostOneIslandAndSettlesByTheSwipeRule) {
    reach(progress, 4, 1);
    ASSERT_EQ(progress.currentLevel(), LevelId(4, 1));
    auto map = makeMap();
    StarlingMapView& view = *map->view();
    const double w = view.islandIndent();
    ASSERT_EQ(map->selectedIsland(), 4u);
    EXPECT_DOUBLE_EQ(view.stripX(), -3 * w);

    // A slow pan to the left over 40 % of the indent, steps of 20 units.
    view.touchBegan();
    for (int i = 0; i < int(0.4 * w / 20) + 1; ++i) view.touchMoved(-20);
    view.touchEnded();
    EXPECT_EQ(map->selectedIsland(), 5u);
    step(1.0);
    EXPECT_NEAR(view.stripX(), -4 * w, 0.5);

    // A long fast pan to the right still moves only one island.
    view.touchBegan();
    for (int i = 0; i < 20; ++i) view.touchMoved(200);
    EXPECT_NEAR(map->targetX(), -4 * w + w, 1e-6) << "a touch moves the strip by at most one island";
    view.touchEnded();
    EXPECT_EQ(map->selectedIsland(), 4u);
    step(1.0);

    // Pulling island 1 to the right stops a third of an indent out and settles back.
    map->selectIsland(1);
    step(3.0);
    view.touchBegan();
    for (int i = 0; i < 10; ++i) view.touchMoved(10);
    view.touchMoved(500);
    EXPECT_NEAR(map->targetX(), w / 3, 1e-6);
    view.touchEnded();
    EXPECT_EQ(map->selectedIsland(), 1u);
    step(1.0);
    EXPECT_NEAR(view.stripX(), 0, 0.5);
}

TEST_F(MapViewTest, AScrollBeyondTheSecondIslandWaitsForTheDownloadButStillEnds) {
    bool dialogShown = false;
    services.showBgLoadingDialog = [&] { dialogShown = true; };
    // No download controller counts as complete: island 3 can be reached.
    auto map = makeMap();
    bool ended = false;
    map->selectIsland(3, [&] { ended = true; });
    EXPECT_EQ(map->selectedIsland(), 3u);
    step(2.0);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(dialogShown);
    // An island outside the strip keeps the selection; the callback still runs after the scroll back.
    ended = false;
    map->selectIsland(14, [&] { ended = true; });
    EXPECT_EQ(map->selectedIsland(), 3u);
    step(1.0);
    EXPECT_TRUE(ended);
}

TEST_F(MapViewTest, UnlockingLevelOneOfTheNextIslandScrollsOpensItAndPlacesThePlayersMark) {
    reach(progress, 1, 18);
    auto map = makeMap();
    ASSERT_EQ(map->selectedIsland(), 1u);
    ASSERT_TRUE(map->islandController(2)->getView().isLocked());
    ASSERT_NE(map->islandController(1)->getView().playerMark(), nullptr);
    // The last level of island 1 is won: the progress moves on, then the map plays the unlock.
    progress.updateLevelScore(LevelId(1, 18), 100, LevelStars::createFromMask(7));
    ASSERT_EQ(progress.currentLevel(), LevelId(2, 1));
    bool done = false;
    map->unlockLevel(LevelId(2, 1), [&] { done = true; });
    EXPECT_EQ(map->selectedIsland(), 2u) << "the selection changes as the scroll starts";
    step(0.7);  // one indent of scroll
    step(0.05);
    EXPECT_EQ(map->islandController(1)->getView().playerMark(), nullptr) << "every player mark goes";
    EXPECT_FALSE(map->islandController(2)->getView().isLocked()) << "the island opens";
    EXPECT_FALSE(done) << "the lock fades for 0.7 s first";
    step(0.8);
    EXPECT_EQ(map->islandController(2)->getView().lockClip(), nullptr);
    step(0.5);  // the mark opens
    EXPECT_TRUE(done);
    EXPECT_EQ(map->islandController(2)->getView().level(1)->look(), Look::Current);
    EXPECT_NE(map->islandController(2)->getView().playerMark(), nullptr);
}

TEST_F(MapViewTest, TheOpeningSoundGreetsAnOpenedLevelButNotTheBuiltMap) {
    std::vector<std::string> sounds;
    services.playSound = [&](const std::string& name) { sounds.push_back(name); };
    reach(progress, 1, 6);
    auto map = makeMap();
    step(1.0);
    EXPECT_TRUE(sounds.empty()) << "the current mark of a map being built is silent: " << sounds.front();
    progress.updateLevelScore(LevelId(1, 6), 100, LevelStars::createFromMask(3));
    map->unlockLevel(LevelId(1, 7), {});
    step(0.3);
    EXPECT_TRUE(sounds.empty());
    step(0.2);
    EXPECT_EQ(sounds, std::vector<std::string>{"free_coins_received_mp3"}) << "0.4 s after the level opens";
    services.playSound = nullptr;
}

TEST_F(MapViewTest, TheNextLevelOnTheSameIslandOpensAndThePlayerHopsThereInFortyTwoFrames) {
    reach(progress, 1, 6);
    auto map = makeMap();
    StarlingMapIslandView& island = map->islandController(1)->getView();
    MapPlayerMarkView* mark = island.playerMark();
    ASSERT_NE(mark, nullptr);
    const display::Point from{mark->x(), mark->y()};
    EXPECT_NEAR(from.x, island.anchorOf(6, 0).x, 1e-3);
    progress.updateLevelScore(LevelId(1, 6), 100, LevelStars::createFromMask(3));
    bool done = false;
    map->unlockLevel(LevelId(1, 7), [&] { done = true; });
    EXPECT_EQ(map->selectedIsland(), 1u);
    // The mark opens (11 frames from "locked" to "current"), then the hop of 42 frames.
    int frames = 0;
    while (!done && frames < 200) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(done);
    EXPECT_GE(frames, 42);
    EXPECT_LE(frames, 42 + 20);
    EXPECT_EQ(island.playerMark(), mark) << "the same mark hops";
    const display::Point to = island.anchorOf(7, 0);
    EXPECT_NEAR(mark->x(), to.x, 1e-3);
    EXPECT_NEAR(mark->y(), to.y, 1e-3);
    EXPECT_EQ(island.level(6)->look(), Look::Current) << "the passed look comes with its own step";
    EXPECT_EQ(island.level(7)->look(), Look::Current);
}

TEST_F(MapViewTest, PageDotsLightTheSelectedIslandOfTheCatalogue) {
    // A server that offers three islands.
    Constants::reset();
    Constants::init(runtime::Json{{"islands_count", 3}});
    IslandsStorage::init(runtime::Json::array({maptest::packedIslands()[0], maptest::packedIslands()[1],
                                               maptest::packedIslands()[2]}));
    auto title = SMovieClip::create("MainLayer", false);
    ASSERT_NE(title, nullptr);
    auto plate = std::dynamic_pointer_cast<anim::MovieClip>(art::clip(title, "title").sharedSelf());
    auto map = std::make_unique<MapController>(plate);
    IslandIndicatorView& dots = *map->titleView()->indicator();
    ASSERT_EQ(dots.dotCount(), 3) << "one dot per catalogue island, not per screen";
    step(0.5);
    EXPECT_EQ(dots.lastActive(), 0);
    EXPECT_FLOAT_EQ(dots.dotAlpha(0), 1);
    EXPECT_FLOAT_EQ(dots.dotAlpha(1), 0.5);
    EXPECT_EQ(map->titleView()->starsText(), "0/54");
    map->titleView()->setActiveIsland(5);
    step(0.5);
    EXPECT_EQ(dots.lastActive(), -1) << "a placeholder screen lights no dot";
    EXPECT_FLOAT_EQ(dots.dotAlpha(0), 0.5);
    // The placeholders beyond the catalogue: only the first is the first unavailable one.
    EXPECT_TRUE(map->islandController(3)->isAvailable());
    EXPECT_FALSE(map->islandController(4)->isAvailable());
    EXPECT_TRUE(map->islandController(4)->placeholder()->isFirstUnavailableIsland());
    EXPECT_FALSE(map->islandController(5)->placeholder()->isFirstUnavailableIsland());
}
