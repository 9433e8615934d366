// The strip is built around the island it stands on: that island is built at
// once and takes a tap one step later, while the other islands are still being
// built behind it, neighbours first; the start-up loading hears the map done
// then. An island a pan or a scroll is about to show is built out of turn, so
// the strip never shows the sea where an island belongs; finished, the strip
// keeps the islands' places and drawing order whatever order they came in.
#include "MapFixture.h"

#include <cmath>

#include "core/notifications/NotificationCenter.h"
#include "core/notifications/NotificationObserver.h"
#include "display/TouchProcessor.h"
#include "map/MainLayer.h"
#include "map/MapController.h"
#include "core/notifications/AppNotifications.h"

using namespace game;
using maptest::ClickRecorder;
using maptest::reach;

namespace {

int builtCount(const StarlingMapView& view) {
    int n = 0;
    for (int i = 0; i < 13; ++i) n += view.isBuilt(i) ? 1 : 0;
    return n;
}

class MapBuildOrder : public maptest::MapTest {
protected:
    // A map standing on island 4, stepped until it takes input.
    std::unique_ptr<MapController> readyMap() {
        reach(progress, 4, 2);
        auto map = std::make_unique<MapController>(nullptr);
        map->createView({}, {});
        for (int i = 0; i < 10 && !map->mapReady(); ++i) frame();
        return map;
    }
    // Every island that lies on the screen at this strip position has its place on the strip.
    void expectNoGap(const StarlingMapView& view, const std::string& when) {
        const double w = view.islandIndent(), reach = w + (870 - w) / 2;
        for (int i = 0; i < 13; ++i)
            if (std::fabs(i * w + view.stripX()) <= reach) {
                EXPECT_TRUE(view.isBuilt(i)) << "island " << i + 1 << " is on the screen but not built, " << when;
            }
    }
};

}  // namespace

TEST_F(MapBuildOrder, TheShownIslandTakesATapBeforeTheOthersAreBuiltAndEndsTheLoading) {
    reach(progress, 4, 2);
    std::vector<double> reports;
    MainLayerCreatorComponent creator;
    creator.startLoading([&](ILoadableComponent*, double p) { reports.push_back(p); });
    ASSERT_NE(creator.mainLayer(), nullptr);
    MainLayer& layer = *creator.mainLayer();
    StarlingMapView& view = *layer.mapController().view();
    EXPECT_EQ(reports, std::vector<double>{0}) << "the island built in the constructor reports 0";
    EXPECT_FALSE(layer.mapReady());
    EXPECT_EQ(builtCount(view), 1);
    EXPECT_TRUE(view.isBuilt(3)) << "the island the player stands on comes first";

    for (int i = 0; i < 10 && !layer.mapReady(); ++i) frame();
    ASSERT_TRUE(layer.mapReady());
    EXPECT_EQ(reports, (std::vector<double>{0, 1})) << "the loading is done once the map takes input";
    EXPECT_TRUE(creator.fullyLoaded());
    EXPECT_EQ(builtCount(view), 1) << "no other island was built before the map took input";
    EXPECT_EQ(layer.shownIsland(), 4u);
    EXPECT_NEAR(view.stripX(), -3 * view.islandIndent(), 1e-3);

    // A tap on the current level through the stage's hit test, the others still unbuilt.
    stage->addChild(layer.starlingSprite());
    display::TouchProcessor touches(*stage);
    ClickRecorder recorder;
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL_CLICKED, recorder, "onClick");
    display::DisplayObject* hitbox = layer.mapController().islandController(4)->getView().level(2)->clip()->part("hitbox");
    ASSERT_NE(hitbox, nullptr);
    const display::Rectangle b = hitbox->getBounds(stage.get());
    touches.enqueue(0, display::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
    touches.enqueue(0, display::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
    touches.advanceTime(0.016);
    touches.advanceTime(0.016);
    EXPECT_EQ(recorder.clicked, std::vector<LevelId>{LevelId(4, 2)});
    EXPECT_FALSE(view.initFinished());
    EXPECT_LE(builtCount(view), 3) << "only the neighbours a pan could reach were built for the touch";
    NotificationCenter::removeObserver(MainLayerNotifications::START_LEVEL_CLICKED, recorder, "onClick");

    // The rest comes behind, one island a step, and the loading hears no more of it.
    step(0.6);
    EXPECT_TRUE(view.initFinished());
    EXPECT_EQ(builtCount(view), 13);
    EXPECT_EQ(reports, (std::vector<double>{0, 1}));
    EXPECT_TRUE(layer.mapController().islandController(5)->getView().lockedLabelShown())
        << "the island after the current one, built behind the map, tells why it is locked";
    layer.destroy();
}

TEST_F(MapBuildOrder, AnIslandAPanOrAScrollReachesIsBuiltBeforeItShows) {
    struct Case {
        const char* name;
        uint32_t target;  // the island the strip ends on
        bool pan;         // by a swipe of the player, else by the strip controller
    };
    for (const Case& c : {Case{"a swipe to the next island", 5, true}, Case{"a swipe to the previous island", 3, true},
                          Case{"a scroll five islands on", 9, false}, Case{"a scroll back to island 1", 1, false}}) {
        SCOPED_TRACE(c.name);
        progress = PlayerProgress();
        auto map = readyMap();
        ASSERT_TRUE(map->mapReady());
        StarlingMapView& view = *map->view();
        const double w = view.islandIndent();
        ASSERT_FALSE(view.isBuilt(int(c.target) - 1));
        if (c.pan) {
            view.touchBegan();
            EXPECT_TRUE(view.isBuilt(2) && view.isBuilt(4)) << "both neighbours are built as the touch begins";
            const double dx = c.target > 4 ? -20 : 20;
            for (int i = 0; i < int(0.4 * w / 20) + 1; ++i) {
                view.touchMoved(dx);
                frame();
                expectNoGap(view, "during the pan");
            }
            view.touchEnded();
        } else {
            map->selectIsland(c.target);
            for (uint32_t i = std::min(c.target, 4u); i <= std::max(c.target, 4u); ++i)
                EXPECT_TRUE(view.isBuilt(int(i) - 1)) << "island " << i << " lies on the way";
        }
        EXPECT_EQ(map->selectedIsland(), c.target);
        for (int f = 0; f < 240; ++f) {
            frame();
            expectNoGap(view, "during the scroll");
        }
        StarlingMapIslandView& target = map->islandController(c.target)->getView();
        EXPECT_NEAR(view.stripX(), -(int(c.target) - 1) * w, 0.5);
        EXPECT_FLOAT_EQ(target.x(), float((c.target - 1) * w)) << "it stands in its own place";
        EXPECT_TRUE(target.visible());
        EXPECT_EQ(view.currentIslandView(), &target);
        EXPECT_TRUE(view.initFinished()) << "the rest was built meanwhile";
    }
}

TEST_F(MapBuildOrder, TheFinishedStripKeepsTheIslandsPlacesAndDrawingOrder) {
    auto map = readyMap();
    StarlingMapView& view = *map->view();
    step(0.6);
    ASSERT_TRUE(view.initFinished());
    const double w = view.islandIndent();
    ASSERT_EQ(view.views().size(), 13u);
    display::DisplayObjectContainer* container = view.views().front()->parent();
    ASSERT_NE(container, nullptr);
    int lowestDecor = container->numChildren(), highestIsland = -1, lastDecor = -1, decorCount = 0;
    for (uint32_t i = 1; i <= 13; ++i) {
        StarlingMapIslandView& island = map->islandController(i)->getView();
        EXPECT_EQ(view.views()[i - 1], &island) << "the views are listed in island order";
        EXPECT_FLOAT_EQ(island.x(), float((i - 1) * w));
        EXPECT_EQ(island.parent(), container);
        const int at = container->getChildIndex(&island);
        highestIsland = std::max(highestIsland, at);
        if (i > 1) {
            EXPECT_LT(at, container->getChildIndex(&map->islandController(i - 1)->getView()))
                << "island " << i << " lies beneath island " << i - 1;
        }
        if (IntermediateObjectsView* decor = island.intermediateObjectsView()) {
            ++decorCount;
            const int d = container->getChildIndex(decor);
            EXPECT_GT(d, lastDecor) << "the decor after island " << i << " keeps the islands' order";
            lastDecor = d;
            lowestDecor = std::min(lowestDecor, d);
        }
    }
    EXPECT_GT(decorCount, 0) << "the generated islands have decor between them";
    EXPECT_GT(lowestDecor, highestIsland) << "all decor lies above every island";
}
